// Text as the product holds it: UTF-16 strings, since character positions and character tests
// count UTF-16 code units. Helpers for the comparisons and conversions that every layer uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using String = std::u16string;
using StringView = std::u16string_view;
using StringList = std::vector<String>;

/// Removes every leading and trailing character whose code is 32 or less.
String Trim(StringView s);

/// Comparisons that ignore the case of the letters A to Z only; every other character compares
/// by its code.
int CompareText(StringView a, StringView b);
bool SameText(StringView a, StringView b);
bool StartsWithText(StringView s, StringView prefix);

/// Folds a to z into A to Z, leaving every other character alone.
inline char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

String IntToStr(int64_t value);
/// Decimal integer (optional blanks before, optional sign; "$" or "0x" for hexadecimal). Throws
/// TalvexError "'<text>' is not a valid integer value" for anything else or for a value that
/// does not fit in 32 bits.
int32_t StrToInt(StringView text);
bool TryStrToInt(StringView text, int32_t& value);

/// UTF-8 <-> UTF-16. Malformed UTF-8 becomes U+FFFD; lone surrogates are written as U+FFFD.
std::string ToUtf8(StringView s);
String FromUtf8(std::string_view s);

/// Joins lines, each followed by CR LF.
String JoinLines(const StringList& lines);
