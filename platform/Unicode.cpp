#include "platform/Unicode.h"

#include <cstdint>

namespace unicode {
namespace {

// The tables are written at build time from ICU (platform/generate/MakeUnicodeTables.cpp), for
// every UTF-16 code unit: kFlag* holds kName and kWhite, kUpperDelta* the upper case less the
// character. Latin-1 is block 0, stored first, so that its answers take a single look-up.
#include "UnicodeTables.inc"

static_assert(kFlagIndex[0] == 0 && kUpperDeltaIndex[0] == 0);

uint8_t Flags(char16_t c) {
  if (c < 256) return kFlagBlocks[c];
  return kFlagBlocks[kFlagIndex[c >> 8] * 256 + (c & 0xFF)];
}

}  // namespace

bool IsNameChar(char16_t c) { return Flags(c) & kName; }

bool IsWhiteSpaceChar(char16_t c) { return Flags(c) & kWhite; }

char16_t UpCase(char16_t c) {
  const uint16_t delta =
      c < 256 ? kUpperDeltaBlocks[c] : kUpperDeltaBlocks[kUpperDeltaIndex[c >> 8] * 256 + (c & 0xFF)];
  return static_cast<char16_t>(c + delta);
}

}  // namespace unicode
