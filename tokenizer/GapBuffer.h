// A gap buffer of trivially copyable values: a sequence in one block of memory with a hole
// (the gap) at the last place edited, so that inserting near there moves only the values
// between the old and the new place. Growing keeps the hole and costs amortised constant time.
#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "tokenizer/LargeBlock.h"

template <class T>
class GapBuffer {
  static_assert(std::is_trivially_copyable_v<T>, "the gap buffer moves its values as bytes");

 public:
  GapBuffer() = default;
  ~GapBuffer() { block_.Free(); }
  GapBuffer(const GapBuffer&) = delete;
  GapBuffer& operator=(const GapBuffer&) = delete;

  size_t size() const { return capacity_ - (gapEnd_ - gapStart_); }
  const T& operator[](size_t i) const { return data_[Physical(i)]; }
  T& operator[](size_t i) { return data_[Physical(i)]; }

  void insert(size_t i, const T& value) {
    if (gapStart_ == gapEnd_) Grow(capacity_ / 8);
    MoveGap(i);
    data_[gapStart_++] = value;
  }
  void push_back(const T& value) {
    // The splitter appends every token: with the gap at the end there is nothing to move.
    if (gapEnd_ == capacity_ && gapStart_ != gapEnd_) {
      data_[gapStart_++] = value;
      return;
    }
    insert(size(), value);
  }
  void erase(size_t i) {
    MoveGap(i + 1);
    --gapStart_;
  }
  /// Makes room for at least `extra` more values without growing again.
  void reserve_more(size_t extra) {
    if (gapEnd_ - gapStart_ < extra) Grow(extra - (gapEnd_ - gapStart_));
  }
  /// Gives the memory of the values before `i` back to the system where it can, and that of a
  /// large gap's room: the values before `i` are never read again, and nothing is inserted or
  /// erased before `i` any more. Meant for a buffer that is read for the last time from the
  /// front, possibly while it is still being changed behind that point.
  void discard_before(size_t i) {
    const size_t front = (i < gapStart_ ? i : gapStart_) * sizeof(T);
    if (front > discarded_) discarded_ = block_.Discard(discarded_, front);
    if ((gapEnd_ - gapStart_) * sizeof(T) >= kLargeGap) block_.Discard(gapStart_ * sizeof(T), gapEnd_ * sizeof(T));
  }
  /// Gives back room beyond `keep` free places. The whole block is touched once the gap moves,
  /// so a generous reservation would otherwise all become resident.
  void shrink_gap(size_t keep) {
    if (gapEnd_ - gapStart_ <= keep) return;
    MoveGap(size());
    capacity_ = gapStart_ + keep;
    gapEnd_ = capacity_;
    data_ = static_cast<T*>(block_.Resize(capacity_ * sizeof(T)));
  }

 private:
  size_t Physical(size_t i) const { return i < gapStart_ ? i : i + (gapEnd_ - gapStart_); }

  void MoveGap(size_t i) {
    if (i < gapStart_) {
      const size_t n = gapStart_ - i;
      MoveUp(i, n, gapEnd_ - gapStart_);
      gapStart_ -= n;
      gapEnd_ -= n;
    } else if (i > gapStart_) {
      const size_t n = i - gapStart_;
      std::memmove(static_cast<void*>(data_ + gapStart_), data_ + gapEnd_, n * sizeof(T));
      gapStart_ += n;
      gapEnd_ += n;
    }
  }

  /// Moves the `n` values from `from` up by `by` places. A large move (the first insertion near
  /// the front of a long list just split, which moves it all) goes in pieces from the top, each
  /// piece's old place given back once it is copied: the room the move leaves behind (the gap)
  /// would otherwise be resident beside the values' new place, at the moment a large run holds
  /// the most. A piece spans a few huge pages: giving back less at a time splits the huge pages
  /// the block asks for, which costs more than the copy.
  void MoveUp(size_t from, size_t n, size_t by) {
    constexpr size_t kPiece = kMovePiece / sizeof(T);
    if (n < 2 * kPiece || by < kPiece) {
      std::memmove(static_cast<void*>(data_ + from + by), data_ + from, n * sizeof(T));
      return;
    }
    for (size_t end = from + n; end > from;) {
      const size_t start = end - (end - from < kPiece ? end - from : kPiece);
      std::memmove(static_cast<void*>(data_ + start + by), data_ + start, (end - start) * sizeof(T));
      block_.Discard(start * sizeof(T), end * sizeof(T));  // below the copy: `by` is a piece or more
      end = start;
    }
  }

  /// A gap from this size on gives its memory back when the values before it are discarded.
  static constexpr size_t kLargeGap = size_t(1) << 20;
  static constexpr size_t kMovePiece = size_t(8) << 20;
  /// Growing by fewer elements than this would move the tail for every few insertions.
  static constexpr size_t kMinGrowth = 256;

  void Grow(size_t extra) {
    const size_t wanted = capacity_ + (extra < kMinGrowth ? kMinGrowth : extra);
    data_ = static_cast<T*>(block_.Resize(wanted * sizeof(T)));
    const size_t tail = capacity_ - gapEnd_;
    std::memmove(static_cast<void*>(data_ + wanted - tail), data_ + gapEnd_, tail * sizeof(T));
    gapEnd_ = wanted - tail;
    capacity_ = wanted;
  }

  LargeBlock block_;
  T* data_ = nullptr;
  size_t capacity_ = 0;
  size_t gapStart_ = 0;
  size_t gapEnd_ = 0;
  size_t discarded_ = 0;  // the bytes at the front given back by discard_before
};
