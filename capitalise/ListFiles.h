// Names of capitalisation list files, and where the capitalisation list reports what it refuses
// to do. A private list belongs beside its source file under the extension ".cap"; the list only
// ever writes files with that extension, since the names come from pragmas in the source.
#pragma once

#include <functional>

#include "platform/Strings.h"

namespace capitalise {

/// name with a Pascal source extension (.pas, .pp, .p, .inc, .dpr, .lpr, .dpk, any case)
/// replaced by ".cap"; any other name unchanged.
String PrivateListFileName(StringView name);
/// Whether path has the extension ".cap" (any case): the only files the list writes.
bool IsListFileName(StringView path);

/// Receives each warning of a capitalisation list, without the "talvex: warning: " prefix.
using tWarningSink = std::function<void(const String& message)>;
/// The warning sink of a list that was given none: prints the warning with that prefix on
/// standard error.
void PrintWarning(const String& message);

}  // namespace capitalise
