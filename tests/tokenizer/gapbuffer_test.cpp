// The gap buffer behind the token list, checked against a plain vector under a deterministic
// mix of edits: appends, inserts near a walking position and far from it, and replacements.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tokenizer/GapBuffer.h"

namespace {

TEST(GapBuffer, MatchesAVectorUnderMixedEdits) {
  GapBuffer<long> buffer;
  std::vector<long> expected;
  std::mt19937 random(12345);
  size_t walk = 0;
  for (long step = 0; step < 20000; ++step) {
    const unsigned kind = random() % 10;
    if (kind < 3 || expected.empty()) {
      buffer.push_back(step);
      expected.push_back(step);
    } else if (kind < 7) {
      walk = (walk + random() % 3) % (expected.size() + 1);
      buffer.insert(walk, step);
      expected.insert(expected.begin() + long(walk), step);
    } else if (kind < 9) {
      const size_t at = random() % (expected.size() + 1);
      buffer.insert(at, -step);
      expected.insert(expected.begin() + long(at), -step);
    } else {
      const size_t at = random() % expected.size();
      buffer[at] = step * 7;
      expected[at] = step * 7;
    }
  }
  ASSERT_EQ(buffer.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(buffer[i], expected[i]) << "at " << i;
}

TEST(GapBuffer, ReservingAndShrinkingTheGapKeepTheValues) {
  GapBuffer<int> buffer;
  for (int i = 0; i < 10; ++i) buffer.insert(0, i);
  buffer.reserve_more(100000);
  buffer.insert(5, 99);
  buffer.shrink_gap(1);
  buffer.insert(11, 100);
  buffer.insert(0, 101);
  const std::vector<int> expected = {101, 9, 8, 7, 6, 5, 99, 4, 3, 2, 1, 0, 100};
  ASSERT_EQ(buffer.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(buffer[i], expected[i]);
}

TEST(GapBuffer, GrowsAgainAfterALargeReservationWasShrunk) {
  // A text that makes few tokens for its size (one long comment): the splitter's reservation is
  // a large block, shrunk to a small one, which the rules' insertions then grow again.
  GapBuffer<long> buffer;
  buffer.reserve_more(size_t(16) << 20 >> 3);  // 16 MB
  for (long i = 0; i < 100; ++i) buffer.push_back(i);
  buffer.shrink_gap(10);
  std::vector<long> expected(100);
  for (long i = 0; i < 100; ++i) expected[size_t(i)] = i;
  for (long step = 0; step < 5000; ++step) {
    const size_t at = size_t(step * 7919) % (expected.size() + 1);
    buffer.insert(at, -step);
    expected.insert(expected.begin() + long(at), -step);
  }
  ASSERT_EQ(buffer.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(buffer[i], expected[i]) << "at " << i;
}

// A list of 24 MB walked from the front, a value inserted before every fourth one: the first
// insertion moves the whole list, in pieces whose old place is given back, and so does growing;
// giving back the values behind the walk and the gap's room leaves every value ahead as it was.
TEST(GapBuffer, LargeMovesAndGivingBackBehindAWalkKeepTheValues) {
  constexpr long kCount = 3 << 20;
  constexpr long kWalked = kCount / 2;  // where the walk stops inserting
  GapBuffer<long> buffer;
  buffer.reserve_more(size_t(kCount) * 3 / 2);  // a gap of 12 MB after the values
  std::vector<long> expected;
  for (long v = 0; v < kCount; ++v) {
    buffer.push_back(v);
    if (v % 4 == 1 && v < kWalked) expected.push_back(-v);
    expected.push_back(v);
  }
  size_t checked = 0;  // the values before it were read for the last time
  for (size_t p = 0; p < buffer.size(); ++p) {
    if (p % 65536 == 0 && p > 100) {
      for (; checked + 100 < p; ++checked) ASSERT_EQ(buffer[checked], expected[checked]) << "at " << checked;
      buffer.discard_before(checked);
    }
    const long v = buffer[p];
    if (v % 4 == 1 && v < kWalked) buffer.insert(p++, -v);
  }
  ASSERT_EQ(buffer.size(), expected.size());
  for (size_t i = checked; i < expected.size(); ++i) ASSERT_EQ(buffer[i], expected[i]) << "at " << i;
}

}  // namespace
