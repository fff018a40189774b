// UnitMain: the command-line run. Reformats one source file in place: its lines are read, a
// backup "<file>.bak" is written before anything else, the beautifier run rebuilds the lines,
// and the result replaces the file. Failures are thrown as TalvexError; nothing here exits.
#pragma once

#include "platform/Strings.h"

/// Reformats the file at `path` in place, keeping the text as read in `path` + ".bak".
void RunCommandLine(const String& path);

/// The beautifier run over a file's lines, as the command line calls it; `lines` is both its
/// input and its output.
void BeautifyFileLines(StringList& lines, const String& path);
