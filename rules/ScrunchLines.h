// ScrunchLines: the test bench's "Scrunch". Joins runs of ordinary code lines into long lines,
// so that the rules can be tried on badly laid out code, and leaves comment lines as they are.
// Works on plain lines: the editor hands it the sample memo's lines and shows the result.
#pragma once

#include "platform/Strings.h"

/// Joins the lines in place:
/// - a line that begins with "//" stays on its own and ends the joined line before it;
/// - a line inside, opening or closing a "{ }" or "(* *)" comment (or holding a whole one)
///   stays on its own, unchanged; the comment state carries from line to line;
/// - every other line is trimmed and added with one blank after it to the joined line, which
///   ends after five lines or after any line that leaves a "//" in it.
void ScrunchLines(StringList& lines);
