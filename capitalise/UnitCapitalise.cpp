#include "capitalise/UnitCapitalise.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/Error.h"

namespace {

StringView TrimmedView(StringView s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && s[begin] <= 32) ++begin;
  while (end > begin && s[end - 1] <= 32) --end;
  return s.substr(begin, end - begin);
}

// Numbers keep their own form and are never stored.
bool StartsWithDigit(StringView s) { return !s.empty() && s[0] >= u'0' && s[0] <= u'9'; }

String ClassName(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  const String result = FromUtf8(status == 0 && name ? name : type.name());
  std::free(name);
  return result;
}

}  // namespace

String tCapitalisation::CapitaliseWord(StringView word, bool isNew) {
  return String(Capitalise(word, isNew));
}

StringView tCapitalisation::Capitalise(StringView word, bool isNew) {
  const StringView s = TrimmedView(word);
  if (s.empty() || StartsWithDigit(s)) return s;
  if (const String* known = index_.Find(s)) return *known;
  // A new word: appended when it sorts after every entry, otherwise inserted in order; the
  // private list follows suit.
  const bool atEnd = words_.Empty() || CompareText(words_.Last(), s) < 0;
  const size_t lo = atEnd ? words_.Count() : words_.LowerBound(s);
  words_.Insert(lo, String(s));
  const String& entry = index_.Add(s);
  NoteStored();
  if (isNew && privateList_) {
    if (atEnd) {
      AppendPrivate(entry);
    } else {
      InsertPrivate(lo, entry);
    }
  }
  return entry;
}

StringView tCapitalisation::CapitaliseWordView(StringView word, bool isNew) {
  const StringView result = Capitalise(word, isNew);
  if (!result.empty() && !StartsWithDigit(result)) return result;
  unstored_.assign(result);
  return unstored_;
}

void tCapitalisation::Clear() {
  words_.Clear();
  index_.Clear();
  NoteEdited();
}

// A new word goes to the private list at its place in ascending order, looked for downwards
// from the main list's insertion point: the private words are main-list words, so their place
// lies at or below that point. A private file that was not in order keeps the step-by-step walk.
void tCapitalisation::InsertPrivate(size_t lo, const String& s) {
  tBlockList& list = *privateList_;
  if (list.Empty()) {
    list.Append(s);
    return;
  }
  size_t k = std::min(lo, list.Count() - 1);
  if (CompareText(list[k], s) < 0) {
    AppendPrivate(s);
    return;
  }
  if (privateSorted_) {
    k = list.UpperBound(s, k);
  } else {
    while (k > 0 && CompareText(list[k - 1], s) > 0) --k;
  }
  list.Insert(k, s);
}

void tCapitalisation::AppendPrivate(const String& s) {
  tBlockList& list = *privateList_;
  privateSorted_ = privateSorted_ && (list.Empty() || CompareText(list.Last(), s) <= 0);
  list.Append(s);
}

StringView tCapitalisation::KnownWordView(StringView word) {
  const String* known = index_.Find(TrimmedView(word));
  return known ? StringView(*known) : StringView();
}

int tCapitalisation::Lookup(StringView word, bool replace) {
  const StringView s = TrimmedView(word);
  if (s.empty()) return kSame;
  const String* known = index_.Find(s);
  if (known == nullptr) return kUnknown;
  if (*known == s) return kSame;
  if (!replace) return kOtherCase;
  words_[words_.LowerBound(s)] = String(s);
  index_.Respell(s);
  NoteEdited();
  return kReplaced;
}

void tCapitalisation::RemoveFromPrivate(StringView word) {
  if (!privateList_) return;
  tBlockList& list = *privateList_;
  if (privateSorted_) {
    const size_t index = list.LowerBound(word);
    if (index < list.Count() && SameText(list[index], word)) list.Delete(index);
    return;
  }
  for (size_t i = 0; i < list.Count(); ++i) {
    if (SameText(list[i], word)) {
      list.Delete(i);
      return;
    }
  }
}

int tCapitalisation::Add(StringView word) {
  const StringView result = Capitalise(word, true);
  if (!index_.Contains(result)) return -1;
  return static_cast<int>(words_.LowerBound(result));
}

void tCapitalisation::AssignStrings(const StringList& source) {
  Clear();
  for (const String& s : source) Capitalise(s, true);
}

void tCapitalisation::FailAssign(const std::type_info& type) {
  throw TalvexError(u"Cannot assign " + ClassName(type) + u" to tCapitalisation");
}
