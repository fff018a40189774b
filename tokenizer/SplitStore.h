// What a token list holds besides its tokens and their arena: the multi-line comment side table,
// the shared spaces, texts too long for a token, and the interned capitalisations. Shared by the
// UnitSplitString sources.
#pragma once

#include <unordered_map>
#include <vector>

#include "tokenizer/CaseCache.h"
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
  /// Runs of white space up to this long share one text.
  static constexpr size_t kSharedSpaces = 256;

  explicit tStore(TextArena& arena) : spaces(kSharedSpaces, u' '), spacesRef(arena.View(spaces)) {}

  std::vector<tComment> comments;
  std::vector<StringView> commentLines;
  const String spaces;
  const uint32_t spacesRef;
  std::vector<StringView> longTexts;  // texts too long for a token's own length field
  std::unordered_map<StringView, uint32_t> interned;  // capitalisations that differ from the source
  tCaseCache cases;  // what Capitalise and SetCase made of the names met before
};

inline void tSplitList::Show(tExpression& token, tShownText shown) {
  if (shown.text.size() <= tExpression::kMaxPlainText) {
    token.ref_ = shown.ref;
    token.length_ = static_cast<uint32_t>(shown.text.size());
    return;
  }
  token.ref_ = static_cast<uint32_t>(store_->longTexts.size());
  store_->longTexts.push_back(shown.text);
  token.length_ = tExpression::kLongText;
}
