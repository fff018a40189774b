#include "tokenizer/WordList.h"

namespace {
tWordList* current = nullptr;
}

StringView tWordList::CapitaliseWordView(StringView word, bool isNew) {
  lastWord_ = CapitaliseWord(word, isNew);
  return lastWord_;
}

tWordList* CurrentWordList() { return current; }

void SetCurrentWordList(tWordList* list) { current = list; }
