// The block storage behind the capitalisation list, against a plain vector: inserting and
// deleting anywhere across many block splits, and the two searches of an ascending list.
#include "capitalise/BlockList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Both the model and the list are ordered by this comparison when the bounds are checked.
bool Less(const String& a, const String& b) { return CompareText(a, b) < 0; }

TEST(BlockList, EditsAnywhereLikeAVector) {
  std::mt19937 random(3);
  tBlockList list;
  StringList model;
  for (int i = 0; i < 6000; ++i) {
    // at runs from 0 to the size, so inserting at the end is tested too. On a delete step, at %
    // size keeps the index inside the list.
    const size_t at = random() % (model.size() + 1);
    if (!model.empty() && random() % 3 == 0) {
      const size_t index = at % model.size();
      list.Delete(index);
      model.erase(model.begin() + static_cast<ptrdiff_t>(index));
    } else {
      const String s = IntToStr(i);
      list.Insert(at, s);
      model.insert(model.begin() + static_cast<ptrdiff_t>(at), s);
    }
    // Checked after every step, so a run stops at the first step where the list and the model
    // disagree.
    ASSERT_EQ(list.Count(), model.size());
  }
  EXPECT_EQ(list.ToStringList(), model);
  // Every 97th index checks indexing directly, not only the whole copy.
  for (size_t i = 0; i < model.size(); i += 97) EXPECT_EQ(list[i], model[i]);
  while (!model.empty()) {  // emptying removes every block
    list.Delete(0);
    model.erase(model.begin());
  }
  EXPECT_TRUE(list.Empty());
  // Appending after the list was emptied shows it is still usable.
  list.Append(u"again");
  EXPECT_EQ(list.ToStringList(), StringList{u"again"});
}

TEST(BlockList, SearchesAnAscendingList) {
  std::mt19937 random(5);
  StringList model;
  for (int i = 0; i < 3000; ++i) {
    // Words of one to three letters from a to e in mixed case give many entries that compare
    // equal. stable_sort then keeps them in the order they were made.
    String s(1 + random() % 3, u'a');
    for (char16_t& c : s) c = static_cast<char16_t>((random() % 2 ? u'a' : u'A') + random() % 5);
    model.push_back(s);
  }
  std::stable_sort(model.begin(), model.end(), Less);
  tBlockList list;
  for (const String& s : model) list.Append(s);
  // The probes include the empty word, words that sort below all entries, and "f", which sorts
  // above all entries.
  for (const char16_t* probe : {u"", u"a", u"AB", u"bbb", u"Ee", u"eee", u"f", u"CcC"}) {
    const String s = probe;
    const size_t lower =
        static_cast<size_t>(std::lower_bound(model.begin(), model.end(), s, Less) - model.begin());
    const size_t upper =
        static_cast<size_t>(std::upper_bound(model.begin(), model.end(), s, Less) - model.begin());
    EXPECT_EQ(list.LowerBound(s), lower) << ToUtf8(s);
    EXPECT_EQ(list.UpperBound(s, model.size()), upper) << ToUtf8(s);
    // Given a count smaller than the list, UpperBound looks only at that many leading entries. The
    // answer is then the smaller of the true upper bound and the count.
    EXPECT_EQ(list.UpperBound(s, lower / 2), std::min(upper, lower / 2)) << ToUtf8(s);
  }
}

}  // namespace
