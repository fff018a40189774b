// The Unicode character data the tokenizer and the rule matcher need, per UTF-16 code unit.
// The answers come from tables written at build time from ICU, so no Unicode library is loaded
// at run time.
#pragma once

#include <cstdint>

namespace unicode {

/// A letter or decimal digit: general category Lu, Ll, Lt, Lm, Lo or Nd.
bool IsNameChar(char16_t c);
/// TAB, LF, VT, FF, CR, space, U+0085, U+00A0, or a character of category Zs, Zl or Zp.
bool IsWhiteSpaceChar(char16_t c);
/// The single-character upper-case mapping; a character whose upper case lies outside the
/// basic plane (or is not one character) maps to itself.
char16_t UpCase(char16_t c);

}  // namespace unicode
