// What a token list holds besides its tokens: the multi-line comment side table, the arena for
// texts the list makes, and the interned capitalisations. Shared by the UnitSplitString sources.
#pragma once

#include <deque>
#include <unordered_set>
#include <vector>

#include "tokenizer/TextArena.h"
#include "tokenizer/UnitSplitString.h"

/// One multi-line comment: its body lines (a run of entries in tStore::commentLines) and closer.
struct tSplitList::tComment {
  uint32_t firstLine = 0;
  uint32_t lineCount = 0;
  uint32_t tokenIndex = 0;  // where the comment was added; kept while the text is being split
  uint8_t closer = 0;       // 0: still open; else the closer's length ("}" 1, "*)" 2)
  bool parenOpener = false; // opened by "(*"
};

class tSplitList::tStore {
 public:
  std::vector<tComment> comments;
  std::vector<StringView> commentLines;
  TextArena arena;
  std::deque<StringView> longTexts;  // texts too long for a token's own length field
  std::unordered_set<StringView> interned;  // capitalisations that differ from the source
};
