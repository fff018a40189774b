// What the layout operations share: the tokens their scans look past, the limit on counts and
// values, and the guards that keep white space from changing how a compiler reads the tokens.
#pragma once

#include <cstdint>

#include "platform/Strings.h"
#include "tokenizer/UnitSplitString.h"

namespace layout_guards {

/// Tokens the line-end scans look past: markers and inserted spaces, white space and comments.
bool IsSkipped(tExpressionType type);
/// A rule's count or value far beyond any layout is a mistake; taken literally it would build
/// lines of gigabytes or loop for minutes: TalvexError.
void CheckLimit(int32_t value);
bool ContinuesWord(char16_t c);
/// Whether two texts written side by side would read as other tokens than the two: one word,
/// one string, a comment opener, or a symbol of two characters (those Pascal compilers know too,
/// such as ".)" for "]" or "+=").
bool WouldJoin(StringView left, StringView right);

}  // namespace layout_guards
