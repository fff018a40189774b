// An indexed list of strings held in blocks of bounded size, so that inserting into or deleting
// from the middle of a long list moves at most one block's entries. The capitalisation list keeps
// its main list and its private list in it: a source can bring a hundred thousand new words.
//
// The searches assume the list is in ascending CompareText order (ASCII letters compared without
// case); the list itself does not enforce any order.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Strings.h"

class tBlockList {
 public:
  size_t Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  const String& operator[](size_t index) const;
  String& operator[](size_t index);
  const String& Last() const { return blocks_.back().back(); }

  /// Inserts s in front of the entry at index (index == Count() appends).
  void Insert(size_t index, String s);
  void Append(String s) { Insert(count_, std::move(s)); }
  void Delete(size_t index);
  void Clear();
  StringList ToStringList() const;

  /// In an ascending list: the first index whose entry is not less than s; Count() when none.
  size_t LowerBound(StringView s) const;
  /// In an ascending list: the first index below end whose entry is greater than s; end when none.
  size_t UpperBound(StringView s, size_t end) const;

 private:
  using Block = std::vector<String>;
  /// The block holding index (index < Count()), with the index's offset in it.
  size_t BlockOf(size_t index) const;
  void RenumberFrom(size_t block);

  std::vector<Block> blocks_;
  std::vector<size_t> starts_;  // the list index of each block's first entry
  size_t count_ = 0;
};
