/*
 * Keeps the strings in a vector of blocks, with starts_ holding the list index of each block's
 * first entry. An index is found by a binary search over starts_ followed by an offset into one
 * block. Insert and Delete change a single block, splitting it when it grows past kMaxBlock and
 * removing it when it empties, and RenumberFrom then recomputes the starts after it. The two
 * searches first pick a block by its last entry, then search inside that block.
 */
#include "capitalise/BlockList.h"

#include <algorithm>

namespace {

// Large enough that a search spends its time in one block, small enough that an insertion moves
// little.
constexpr size_t kMaxBlock = 128;

// These take their arguments in the orders std::lower_bound (entry first) and std::upper_bound
// (searched value first) expect.
bool Less(const String& entry, StringView s) { return CompareText(entry, s) < 0; }
bool Greater(StringView s, const String& entry) { return CompareText(s, entry) < 0; }

}  // namespace

// upper_bound finds the first block starting after index, and the block before it holds index:
// with starts 0, 128, 200, index 150 gives position 2, so block 1 at offset 22. This relies on
// starts_[0] being 0.
size_t tBlockList::BlockOf(size_t index) const {
  return static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), index) - starts_.begin()) - 1;
}

const String& tBlockList::operator[](size_t index) const {
  const size_t b = BlockOf(index);
  return blocks_[b][index - starts_[b]];
}

String& tBlockList::operator[](size_t index) {
  const size_t b = BlockOf(index);
  return blocks_[b][index - starts_[b]];
}

// Block 0 always starts at 0, so renumbering begins at block 1 at the earliest.
void tBlockList::RenumberFrom(size_t block) {
  for (size_t b = std::max<size_t>(block, 1); b < blocks_.size(); ++b)
    starts_[b] = starts_[b - 1] + blocks_[b - 1].size();
}

void tBlockList::Insert(size_t index, String s) {
  if (blocks_.empty()) {
    blocks_.emplace_back();
    starts_.push_back(0);
  }
  // An append (index == count_) has no entry to look up and goes to the end of the last block,
  // which is also the fresh empty block created just above.
  const size_t b = index == count_ ? blocks_.size() - 1 : BlockOf(index);
  Block& block = blocks_[b];
  block.insert(block.begin() + static_cast<ptrdiff_t>(index - starts_[b]), std::move(s));
  ++count_;
  // A block of 129 entries keeps 64, and the upper 65 move into a new block after it. Its start of
  // 0 is only a placeholder that RenumberFrom sets.
  if (block.size() > kMaxBlock) {
    const auto half = block.begin() + static_cast<ptrdiff_t>(block.size() / 2);
    Block upper(std::make_move_iterator(half), std::make_move_iterator(block.end()));
    block.erase(half, block.end());
    blocks_.insert(blocks_.begin() + static_cast<ptrdiff_t>(b) + 1, std::move(upper));
    starts_.insert(starts_.begin() + static_cast<ptrdiff_t>(b) + 1, 0);
  }
  // Every later block now starts one entry further on.
  RenumberFrom(b + 1);
}

void tBlockList::Delete(size_t index) {
  const size_t b = BlockOf(index);
  Block& block = blocks_[b];
  block.erase(block.begin() + static_cast<ptrdiff_t>(index - starts_[b]));
  --count_;
  // No block may stay empty, because the searches read each block's back(). When block 0 goes, the
  // next block becomes first and must start at 0.
  if (block.empty()) {
    blocks_.erase(blocks_.begin() + static_cast<ptrdiff_t>(b));
    starts_.erase(starts_.begin() + static_cast<ptrdiff_t>(b));
    if (!starts_.empty()) starts_[0] = 0;
  }
  // b now names the block that followed the removed one, or the shrunk block itself; from there on
  // every start moves down by one.
  RenumberFrom(b);
}

void tBlockList::Clear() {
  blocks_.clear();
  starts_.clear();
  count_ = 0;
}

StringList tBlockList::ToStringList() const {
  StringList lines;
  lines.reserve(count_);
  for (const Block& block : blocks_) lines.insert(lines.end(), block.begin(), block.end());
  return lines;
}

// Every block before the chosen one ends below s, so the first entry not less than s lies in the
// chosen block; when no such block exists, all entries are less than s.
size_t tBlockList::LowerBound(StringView s) const {
  const auto block =
      std::partition_point(blocks_.begin(), blocks_.end(), [&](const Block& b) { return Less(b.back(), s); });
  if (block == blocks_.end()) return count_;
  const auto entry = std::lower_bound(block->begin(), block->end(), s, Less);
  return starts_[static_cast<size_t>(block - blocks_.begin())] + static_cast<size_t>(entry - block->begin());
}

size_t tBlockList::UpperBound(StringView s, size_t end) const {
  const auto block = std::partition_point(blocks_.begin(), blocks_.end(),
                                          [&](const Block& b) { return !Greater(s, b.back()); });
  // No block ends above s, so every entry is at most s; the result is limited by end.
  if (block == blocks_.end()) return std::min(count_, end);
  const auto entry = std::upper_bound(block->begin(), block->end(), s, Greater);
  const size_t index =
      starts_[static_cast<size_t>(block - blocks_.begin())] + static_cast<size_t>(entry - block->begin());
  return std::min(index, end);
}
