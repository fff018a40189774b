/*
 * Default CapitaliseWordView: stores CapitaliseWord's answer in lastWord_, returning a view.
 */
#include "tokenizer/WordList.h"

StringView tWordList::CapitaliseWordView(StringView word, bool isNew) {
  lastWord_ = CapitaliseWord(word, isNew);
  return lastWord_;
}
