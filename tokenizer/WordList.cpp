#include "tokenizer/WordList.h"

namespace {
tWordList* current = nullptr;
}

tWordList* CurrentWordList() { return current; }

void SetCurrentWordList(tWordList* list) { current = list; }
