// DiffLines: what it keeps is always common to both texts, and it is the longest such part
// unless the cost limit cuts the search short.
#include "app/LineDiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string_view> Unchanged(const std::vector<std::string_view>& lines,
                                        const std::vector<bool>& changed) {
  std::vector<std::string_view> kept;
  for (size_t i = 0; i < lines.size(); ++i)
    if (!changed[i]) kept.push_back(lines[i]);
  return kept;
}

// The length of a longest common subsequence, the slow and obvious way.
size_t LongestCommonLength(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b) {
  std::vector<std::vector<size_t>> table(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = a.size(); i-- > 0;)
    for (size_t j = b.size(); j-- > 0;)
      table[i][j] = a[i] == b[j] ? table[i + 1][j + 1] + 1 : std::max(table[i + 1][j], table[i][j + 1]);
  return table[0][0];
}

// Lines drawn from a few values, so that texts share many lines in many orders.
std::vector<std::string_view> RandomLines(std::mt19937& random) {
  static const std::string_view kValues[] = {"begin\n", "end;\n", "x := 1;\n", "\n", "y;\n"};
  std::vector<std::string_view> lines(std::uniform_int_distribution<size_t>(0, 24)(random));
  for (std::string_view& line : lines) line = kValues[std::uniform_int_distribution<size_t>(0, 4)(random)];
  return lines;
}

void ExpectCommonPart(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b,
                      const tLineChanges& changes) {
  ASSERT_EQ(changes.OldChanged.size(), a.size());
  ASSERT_EQ(changes.NewChanged.size(), b.size());
  EXPECT_EQ(Unchanged(a, changes.OldChanged), Unchanged(b, changes.NewChanged));
}

TEST(LineDiff, KeepsALongestCommonPart) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 500; ++round) {
    const auto a = RandomLines(random), b = RandomLines(random);
    const tLineChanges changes = DiffLines(a, b);
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectCommonPart(a, b, changes);
    EXPECT_EQ(Unchanged(a, changes.OldChanged).size(), LongestCommonLength(a, b));
  }
}

TEST(LineDiff, PastTheCostLimitWhatItKeepsIsStillCommon) {
  std::mt19937 random(7);
  for (int round = 0; round < 500; ++round) {
    const auto a = RandomLines(random), b = RandomLines(random);
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectCommonPart(a, b, DiffLines(a, b, 1));
  }
}

TEST(LineDiff, LinesWithoutAnEqualAreChangedAndTheRestKept) {
  const std::vector<std::string_view> a = {"a\n", "b\n", "c\n", "d\n"};
  const std::vector<std::string_view> b = {"a\n", "B\n", "c\n", "d\n", "e\n"};
  const tLineChanges changes = DiffLines(a, b);
  EXPECT_EQ(changes.OldChanged, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(changes.NewChanged, (std::vector<bool>{false, true, false, false, true}));
  // A line and the same line with another end are different lines.
  EXPECT_EQ(DiffLines({"a\r\n"}, {"a\n"}).OldChanged, std::vector<bool>{true});
  EXPECT_TRUE(DiffLines({}, {}).OldChanged.empty());
}

}  // namespace
