#include "platform/Unicode.h"

#include <dlfcn.h>
#include <unicode/uchar.h>
#include <unicode/uvernum.h>

#include <array>
#include <string>

#include "platform/Error.h"

namespace unicode {
namespace {

// Latin-1 answers are built in, so that formatting a text of Latin-1 characters (nearly every
// Pascal source) never loads the Unicode library: a small file is formatted in the time it takes
// to start a program. The table agrees with ICU (tests/platform/unicode_test.cpp checks it).
constexpr uint8_t kName = 1;
constexpr uint8_t kWhite = 2;

struct Latin1Table {
  std::array<uint8_t, 256> flags{};
  std::array<char16_t, 256> upper{};
};

constexpr Latin1Table MakeLatin1Table() {
  Latin1Table t;
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xAA || c == 0xB5 ||
                        c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    const bool digit = c >= '0' && c <= '9';
    const bool white = (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0;
    t.flags[c] = static_cast<uint8_t>((letter || digit ? kName : 0) | (white ? kWhite : 0));
    char16_t up = static_cast<char16_t>(c);
    if (c >= 'a' && c <= 'z') up = static_cast<char16_t>(c - 32);
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) up = static_cast<char16_t>(c - 32);
    if (c == 0xB5) up = 0x039C;  // micro sign: Greek capital mu
    if (c == 0xFF) up = 0x0178;  // y with diaeresis
    t.upper[c] = up;
  }
  return t;
}

constexpr Latin1Table kLatin1 = MakeLatin1Table();

// The two ICU functions beyond Latin-1, loaded on first use.
#define TALVEX_NAME2(x) #x
#define TALVEX_NAME(x) TALVEX_NAME2(x)

struct Icu {
  decltype(&u_charType) charType = nullptr;
  decltype(&u_toupper) toUpper = nullptr;

  Icu() {
    const std::string library = "libicuuc.so." U_ICU_VERSION_SHORT;
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle != nullptr) {
      charType = reinterpret_cast<decltype(&u_charType)>(::dlsym(handle, TALVEX_NAME(u_charType)));
      toUpper = reinterpret_cast<decltype(&u_toupper)>(::dlsym(handle, TALVEX_NAME(u_toupper)));
    }
    if (charType == nullptr || toUpper == nullptr)
      throw TalvexError(u"Cannot load the Unicode library " + String(library.begin(), library.end()));
  }
};

const Icu& Library() {
  static const Icu icu;
  return icu;
}

bool NameByCategory(char16_t c) {
  switch (Library().charType(c)) {
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_DECIMAL_DIGIT_NUMBER:
      return true;
    default:
      return false;
  }
}

bool WhiteByCategory(char16_t c) {
  switch (Library().charType(c)) {
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsNameChar(char16_t c) {
  if (c < 256) return kLatin1.flags[c] & kName;
  return NameByCategory(c);
}

bool IsWhiteSpaceChar(char16_t c) {
  if (c < 256) return kLatin1.flags[c] & kWhite;
  return WhiteByCategory(c);
}

char16_t UpCase(char16_t c) {
  if (c < 256) return kLatin1.upper[c];
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const UChar32 u = Library().toUpper(c);
  return u <= 0xFFFF ? static_cast<char16_t>(u) : c;
}

}  // namespace unicode
