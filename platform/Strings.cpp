/*
 * Helpers for UTF-16 text: trimming, comparisons that fold only a to z, integer parsing in decimal
 * or hexadecimal, conversion between UTF-8 and UTF-16, and joining lines. StrToInt wraps
 * TryStrToInt and turns its false into a TalvexError. Each conversion makes one pass and writes
 * U+FFFD for input it cannot map instead of failing.
 */
#include "platform/Strings.h"

#include "platform/Error.h"

String Trim(StringView s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && s[begin] <= 32) ++begin;
  while (end > begin && s[end - 1] <= 32) --end;
  // Text made only of such characters leaves begin equal to end, so the result is empty.
  return String(s.substr(begin, end - begin));
}

int CompareText(StringView a, StringView b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = AsciiUpper(a[i]);
    const char16_t y = AsciiUpper(b[i]);
    // Folded codes are compared, so "abc" against "ABD" gives -1 at the third character, C being
    // below D.
    if (x != y) return x < y ? -1 : 1;
  }
  // When one text is a prefix of the other, the shorter sorts first: "ab" before "abc".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameText(StringView a, StringView b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

bool StartsWithText(StringView s, StringView prefix) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

String IntToStr(int64_t value) {
  const std::string s = std::to_string(value);
  return String(s.begin(), s.end());
}

bool TryStrToInt(StringView text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && text[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  // A sign or prefix with no digit after it, such as "-" or "$", is refused.
  if (i >= text.size()) return false;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = AsciiUpper(text[i]);
    int digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (base == 16 && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return false;
    magnitude = magnitude * base + digit;
    // The bound keeps the 64-bit magnitude from overflowing on long input while still letting
    // "2147483648" (for "-2147483648") and "$FFFFFFFF" reach the range checks below.
    if (magnitude > (int64_t{1} << 32)) return false;
  }
  const int64_t v = negative ? -magnitude : magnitude;
  if (base == 10 && (v < INT32_MIN || v > INT32_MAX)) return false;
  if (base == 16 && (magnitude > UINT32_MAX)) return false;
  // Unsigned hexadecimal wraps into 32 bits, so "$FFFFFFFF" gives -1, while a signed one negates
  // its magnitude: "-$10" gives -16.
  value = base == 16 && !negative ? static_cast<int32_t>(static_cast<uint32_t>(magnitude))
                                  : static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(StringView text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value))
    throw TalvexError(u"'" + String(text) + u"' is not a valid integer value");
  return value;
}

std::string ToUtf8(StringView s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    uint32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // A high and a low surrogate combine into one code point: D83D DE00 gives 0x10000 + 0xF400 +
      // 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    // The code point's size picks one to four bytes; U+00E9 becomes C3 A9.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

String FromUtf8(std::string_view s) {
  String out;
  out.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      ++i;
      continue;
    }
    int extra;
    uint32_t c;
    uint32_t min;
    if ((b & 0xE0) == 0xC0) { extra = 1; c = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { extra = 2; c = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { extra = 3; c = b & 0x07; min = 0x10000; }
    else { out += u'\uFFFD'; ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= n) { ok = false; break; }
      const unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (t & 0x3F);
    }
    // min rejects overlong forms (C0 80 decodes to 0, below 0x80), and surrogates and values past
    // U+10FFFF are refused too. Only the lead byte is consumed, so the bytes after it are read
    // again as possible leads.
    if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    i += extra + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

String JoinLines(const StringList& lines) {
  String out;
  for (const String& line : lines) {
    out += line;
    // The last line gets CR LF as well, and an empty list gives an empty string.
    out += u"\r\n";
  }
  return out;
}
