// The capitalisation list in memory: first occurrence wins, the order of the main list, Lookup,
// Add, Assign and the placing of new words in the private list.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "capitalise/UnitCapitalise.h"
#include "platform/Error.h"

// A class that is no string list, outside the anonymous namespace so that its name reads plainly.
struct tNotAList {
  virtual ~tNotAList() = default;
};

namespace {

StringList Words(std::initializer_list<const char16_t*> words) {
  return StringList(words.begin(), words.end());
}

StringList FeedAll(tCapitalisation& list, const StringList& words) {
  StringList out;
  for (const String& w : words) out.push_back(list.CapitaliseWord(w, true));
  return out;
}

TEST(Capitalisation, RuleSetListKeepsTheFirstCapitalisation) {
  tCapitalisation list;
  for (const char16_t* w : {u"Begin", u"END", u"begin"}) list.Add(w);
  EXPECT_EQ(list.Strings(), Words({u"Begin", u"END"}));
  EXPECT_EQ(FeedAll(list, Words({u"BEGIN", u"end"})), Words({u"Begin", u"END"}));
}

TEST(Capitalisation, WordsTakeTheirFirstOccurrence) {
  struct Case {
    const char* name;
    StringList known;  // the rule set's list
    StringList source;
    StringList expected;
    StringList stored;
  };
  const Case cases[] = {
      {"no list",
       {},
       Words({u"MyVar", u"myvar", u"MYVAR"}),
       Words({u"MyVar", u"MyVar", u"MyVar"}),
       Words({u"MyVar"})},
      {"after every listed word", Words({u"Alpha", u"Beta"}), Words({u"Zeta", u"zeta"}),
       Words({u"Zeta", u"Zeta"}), Words({u"Alpha", u"Beta", u"Zeta"})},
      {"before and between listed words", Words({u"Beta", u"Kilo"}), Words({u"gamma", u"ALPHA", u"Gamma"}),
       Words({u"gamma", u"ALPHA", u"gamma"}), Words({u"ALPHA", u"Beta", u"gamma", u"Kilo"})},
      {"trimmed of blanks and control characters",
       {},
       Words({u"  Foo\t", u"foo"}),
       Words({u"Foo", u"Foo"}),
       Words({u"Foo"})},
      {"numbers are never stored",
       {},
       Words({u"123abc", u"4u", u" 4U ", u"4u"}),
       Words({u"123abc", u"4u", u"4U", u"4u"}),
       {}},
      {"empty words are never stored", {}, Words({u"", u" \r\n"}), Words({u"", u""}), {}},
      {"case beyond ASCII makes other words",
       {},
       Words({u"\u00C9mile", u"\u00E9mile", u"\u00C9MILE"}),
       Words({u"\u00C9mile", u"\u00E9mile", u"\u00C9mile"}),
       Words({u"\u00C9mile", u"\u00E9mile"})},
      {"order by code after folding A to Z",
       {},
       Words({u"z", u"_x", u"A", u"["}),
       Words({u"z", u"_x", u"A", u"["}),
       Words({u"A", u"z", u"[", u"_x"})},
  };
  for (const Case& c : cases) {
    tCapitalisation list;
    for (const String& w : c.known) list.Add(w);
    EXPECT_EQ(FeedAll(list, c.source), c.expected) << c.name;
    EXPECT_EQ(list.Strings(), c.stored) << c.name;
  }
}

// Many words in random order, with case variants, against a plain ordered map: the list must
// stay in order, without two entries equal ignoring case, and keep each word's first form.
TEST(Capitalisation, ManyWordsStayInOrderAndFirstFormWins) {
  struct Less {
    bool operator()(const String& a, const String& b) const { return CompareText(a, b) < 0; }
  };
  std::map<String, String, Less> model;
  std::mt19937 random(7);
  tCapitalisation list;
  for (int i = 0; i < 20000; ++i) {
    String word(1 + random() % 4, u'a');
    for (char16_t& c : word) c = static_cast<char16_t>((random() % 2 ? u'a' : u'A') + random() % 6);
    const String expected = model.try_emplace(word, word).first->second;
    ASSERT_EQ(list.CapitaliseWord(word, true), expected) << ToUtf8(word);
  }
  StringList stored;
  for (const auto& entry : model) stored.push_back(entry.second);
  EXPECT_EQ(list.Strings(), stored);
}

TEST(Capitalisation, ViewsForTheTokenModelOutliveTheirWord) {
  tCapitalisation list;
  list.Add(u"Begin");
  tWordList& words = list;
  String word = u" begin ";
  StringView view = words.CapitaliseWordView(word, true);
  word = u"overwritten";
  EXPECT_EQ(view, u"Begin");
  word = u" 42 ";
  view = words.CapitaliseWordView(word, true);
  word = u" 99 ";
  EXPECT_EQ(view, u"42");
}

TEST(Capitalisation, LookupAnswersAndReplaces) {
  struct Case {
    const char16_t* word;
    bool replace;
    int answer;
    const char16_t* entryAfter;  // the Begin entry
  };
  const Case cases[] = {
      {u"Uses", false, tCapitalisation::kUnknown, u"Begin"},
      {u"Begin", false, tCapitalisation::kSame, u"Begin"},
      {u" Begin\t", true, tCapitalisation::kSame, u"Begin"},
      {u"", false, tCapitalisation::kSame, u"Begin"},
      {u"BEGIN", false, tCapitalisation::kOtherCase, u"Begin"},
      {u" BEGIN ", true, tCapitalisation::kReplaced, u"BEGIN"},
      {u"4u", true, tCapitalisation::kUnknown, u"Begin"},
  };
  for (const Case& c : cases) {
    tCapitalisation list;
    for (const char16_t* w : {u"Alpha", u"Begin", u"Zulu"}) list.Add(w);
    EXPECT_EQ(list.Lookup(c.word, c.replace), c.answer) << ToUtf8(c.word);
    EXPECT_EQ(list.Strings(), Words({u"Alpha", c.entryAfter, u"Zulu"})) << ToUtf8(c.word);
  }
}

TEST(Capitalisation, AddReturnsThePositionOfTheEntry) {
  tCapitalisation list;
  EXPECT_EQ(list.Add(u"Middle"), 0);
  EXPECT_EQ(list.Add(u"Alpha"), 0);
  EXPECT_EQ(list.Add(u"MIDDLE"), 1);
  EXPECT_EQ(list.Add(u"Zulu"), 2);
  EXPECT_EQ(list.Add(u"12"), -1);
  EXPECT_EQ(list.Add(u"  "), -1);
  EXPECT_EQ(list.Strings(), Words({u"Alpha", u"Middle", u"Zulu"}));
}

TEST(Capitalisation, AssignCopiesStringListsOnly) {
  tCapitalisation list;
  list.Add(u"Old");
  list.Assign(Words({u"Zulu", u"alpha", u"ZULU", u"9x"}));
  EXPECT_EQ(list.Strings(), Words({u"alpha", u"Zulu"}));
  EXPECT_EQ(list.CapitaliseWord(u"OLD", false), u"OLD");  // the old words are gone
  list.Assign(Words({u"alpha", u"Zulu"}));

  tCapitalisation other;
  other.Assign(list);
  EXPECT_EQ(other.Strings(), Words({u"alpha", u"Zulu"}));

  try {
    list.Assign(tNotAList());
    ADD_FAILURE() << "no error raised";
  } catch (const TalvexError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot assign tNotAList to tCapitalisation");
  }
  EXPECT_EQ(list.Strings(), Words({u"alpha", u"Zulu"}));
}

TEST(Capitalisation, NewSourceWordsEnterThePrivateListInOrder) {
  tCapitalisation list;
  for (const char16_t* w : {u"Begin", u"End"}) list.Add(w);
  list.LoadPrivate(u"");  // a private list without a file
  ASSERT_NE(list.PrivateList(), nullptr);
  FeedAll(list, Words({u"Zeta", u"begin", u"Alpha", u"Delta", u"ALPHA", u"Charlie", u"7up", u"Echo"}));
  list.CapitaliseWord(u"Loaded", false);  // a list loader's word is not the source's
  EXPECT_EQ(list.PrivateList()->ToStringList(), Words({u"Alpha", u"Charlie", u"Delta", u"Echo", u"Zeta"}));

  list.RemoveFromPrivate(u"delta");
  list.RemoveFromPrivate(u"Unknown");
  EXPECT_EQ(list.PrivateList()->ToStringList(), Words({u"Alpha", u"Charlie", u"Echo", u"Zeta"}));
}

// A word that goes to the end of the main list (or into an empty one) is appended to the
// private list as well, even where a copy into the list has left the two out of step.
TEST(Capitalisation, WordsAtTheEndOfTheMainListAreAppendedToThePrivateList) {
  tCapitalisation list;
  list.LoadPrivate(u"");  // a private list without a file
  list.CapitaliseWord(u"Zulu", true);
  list.Assign(Words({u"Alpha", u"Mike"}));
  EXPECT_EQ(list.PrivateList()->ToStringList(), Words({u"Zulu", u"Alpha", u"Mike"}));
}

// Thousands of new words, some known to an earlier list, land in the private list in order.
TEST(Capitalisation, PrivateListStaysSortedForManyWords) {
  tCapitalisation list;
  std::mt19937 random(11);
  auto randomWord = [&] {
    String w(2 + random() % 5, u'a');
    for (char16_t& c : w) c = static_cast<char16_t>(u'a' + random() % 26);
    return w;
  };
  for (int i = 0; i < 3000; ++i) list.Add(randomWord());
  const StringList known = list.Strings();
  list.LoadPrivate(u"");  // a private list without a file
  StringList fresh;
  for (int i = 0; i < 6000; ++i) {
    const String w = randomWord();
    const bool isKnown =
        std::any_of(known.begin(), known.end(), [&](const String& k) { return SameText(k, w); });
    const bool seen =
        std::any_of(fresh.begin(), fresh.end(), [&](const String& k) { return SameText(k, w); });
    if (!isKnown && !seen) fresh.push_back(w);
    list.CapitaliseWord(w, true);
  }
  std::sort(fresh.begin(), fresh.end(),
            [](const String& a, const String& b) { return CompareText(a, b) < 0; });
  EXPECT_EQ(list.PrivateList()->ToStringList(), fresh);
}

}  // namespace
