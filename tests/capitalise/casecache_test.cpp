// The case a token list gives a name it met before is taken from what it kept, as long as the
// capitalisation list has not changed its answer: the same as asking the list each time.
#include <gtest/gtest.h>

#include <random>

#include "capitalise/UnitCapitalise.h"
#include "tokenizer/CaseCache.h"
#include "tokenizer/UnitSplitString.h"

namespace {

// A capitalisation list that does not say when its answers change: a token list asks it every
// time, which is the plain path to compare with.
class tUntracked : public tWordList {
 public:
  explicit tUntracked(tCapitalisation& list) : list_(list) {}
  String CapitaliseWord(StringView word, bool isNew) override { return list_.CapitaliseWord(word, isNew); }
  StringView CapitaliseWordView(StringView word, bool isNew) override {
    return list_.CapitaliseWordView(word, isNew);
  }
  StringView KnownWordView(StringView word) override { return list_.KnownWordView(word); }
  void UsePrivate(const String& name) override { list_.UsePrivate(name); }
  void LoadPublic(const String& name, bool priority) override { list_.LoadPublic(name, priority); }
  String DefaultPrivateName() const override { return list_.DefaultPrivateName(); }

 private:
  tCapitalisation& list_;
};

// The names of the source, several spellings of a few words, and what the list learns meanwhile.
const char16_t* const kNames[] = {u"foo", u"Foo", u"FOO", u"fOo", u"bar", u"BAR", u"Bar", u"x", u"X",
                                  u"_q1", u"_Q1", u"\u00dcber", u"\u00fcber", u"\u00dcBER", u"a\u00e9b", u"A\u00e9B"};
const char16_t* const kTaught[] = {u"FOO", u"foo", u"Bar", u"bAR", u"x", u"_Q1", u"\u00dcBER", u"A\u00e9b"};

String NameSource(std::mt19937& random, size_t count) {
  String source;
  for (size_t i = 0; i < count; ++i) {
    source += kNames[random() % std::size(kNames)];
    source += i % 8 == 7 ? u"\n" : u" ";
  }
  return source;
}

std::vector<size_t> NameIndexes(const tSplitList& list) {
  std::vector<size_t> names;
  for (size_t i = 0; i < list.Count(); ++i)
    if (list.Expression(i).TokenClass() == tTokenClass::tNameOrLabel) names.push_back(i);
  return names;
}

// Random runs of capitalising, list casing and changes to the list, made on two token lists of
// one text: one keeps the answers, the other asks its list each time. Every name reads the same.
TEST(CaseCache, AGivenNameReadsAsTheListsAnswerWouldMakeIt) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    const String source = NameSource(random, 60);
    tCapitalisation keptWords;
    tCapitalisation askedWords;
    tUntracked asked(askedWords);
    const size_t taught = random() % 3;
    for (tCapitalisation* words : {&keptWords, &askedWords})
      for (size_t i = 0; i < taught; ++i) words->Add(kTaught[i]);
    tSplitList kept;
    tSplitList plain;
    kept.SetWordList(&keptWords);
    plain.SetWordList(&asked);
    kept.LoadText(source);
    plain.LoadText(source);
    const std::vector<size_t> names = NameIndexes(kept);
    ASSERT_EQ(names, NameIndexes(plain));
    ASSERT_FALSE(names.empty());
    for (int step = 0; step < 400; ++step) {
      const size_t at = names[random() % names.size()];
      const unsigned what = random() % 16;
      if (what < 6) {
        kept.Capitalise(at);
        plain.Capitalise(at);
      } else if (what < 12) {
        EXPECT_TRUE(kept.SetCase(at, tSplitList::tCase::List, {}));
        EXPECT_TRUE(plain.SetCase(at, tSplitList::tCase::List, {}));
      } else if (what < 13) {
        const String spelling = kNames[random() % std::size(kNames)];
        EXPECT_EQ(keptWords.Lookup(spelling, true), askedWords.Lookup(spelling, true));
      } else if (what < 15) {
        const char16_t* word = kTaught[random() % std::size(kTaught)];
        EXPECT_EQ(keptWords.Add(word), askedWords.Add(word));
      } else {
        keptWords.Clear();
        askedWords.Clear();
      }
      ASSERT_EQ(kept.Text(kept.Expression(at)), plain.Text(plain.Expression(at)))
          << "seed " << seed << ", step " << step << ", action " << what;
    }
    for (const size_t at : names) EXPECT_EQ(kept.Text(kept.Expression(at)), plain.Text(plain.Expression(at)));
    EXPECT_EQ(keptWords.Strings(), askedWords.Strings());
  }
}

// The counts an answer was given with decide whether it still holds.
TEST(CaseCache, AnAnswerHoldsWhileItsCountsAllowIt) {
  tCaseCache cache;
  cache.Keep(u"Foo", 1, 5, {true, true, 7, u"FOO"});
  cache.Keep(u"bar", 1, 5, {false, false, 0, {}});
  struct Case {
    const char16_t* text;
    uint64_t edits;
    uint64_t stored;
    bool found;
  };
  const Case cases[] = {
      {u"Foo", 1, 5, true},   {u"Foo", 1, 9, true},    // a known word: more words stored change nothing
      {u"Foo", 2, 5, false},  {u"foo", 1, 5, false},   // an edit; another spelling is another text
      {u"bar", 1, 5, true},   {u"bar", 1, 6, false},   // an unknown word may have been stored since
      {u"bar", 0, 5, false},  {u"ba", 1, 5, false},
  };
  for (const Case& c : cases) {
    const tCaseCache::tAnswer* answer = cache.Find(c.text, c.edits, c.stored);
    EXPECT_EQ(answer != nullptr, c.found) << ToUtf8(c.text) << " " << c.edits << " " << c.stored;
  }
  EXPECT_EQ(cache.Find(u"Foo", 1, 5)->text, StringView(u"FOO"));
  EXPECT_EQ(cache.Find(u"Foo", 1, 5)->ref, 7u);
  // Kept again with new counts, an answer is replaced; many texts make the table grow.
  cache.Keep(u"Foo", 2, 5, {false, true, 0, {}});
  EXPECT_FALSE(cache.Find(u"Foo", 2, 5)->changed);
  const auto word = [](int i) {
    String text(u"w");
    text += IntToStr(i);
    return text;
  };
  for (int i = 0; i < 5000; ++i) cache.Keep(word(i), 3, 0, {false, true, uint32_t(i), {}});
  for (int i = 0; i < 5000; i += 97) EXPECT_EQ(cache.Find(word(i), 3, 0)->ref, uint32_t(i));
  EXPECT_FALSE(cache.Find(u"Foo", 2, 5)->changed);
}

}  // namespace
