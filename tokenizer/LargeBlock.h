// One growable block of raw memory for the token list. A large run mostly pays for the first
// touch of fresh memory, so a large block comes straight from the system, asks for huge pages
// where the system offers them, and grows by remapping instead of copying. Small blocks and
// other systems use the C library.
#pragma once

#include <cstddef>

class LargeBlock {
 public:
  /// Resizes the block to `bytes`, keeping its content; throws std::bad_alloc on failure.
  void* Resize(size_t bytes);
  void Free();
  /// Gives the memory of the first `bytes` back to the system where it can (whole huge pages of
  /// a block from the system); what was there reads as zero bytes afterwards.
  void Discard(size_t bytes) { Discard(0, bytes); }
  /// The same for the bytes from `from` to `to`: the whole huge pages between them go back.
  /// Answers where the last page given back ends (`from` when none was).
  size_t Discard(size_t from, size_t to);
  void* Data() const { return data_; }
  /// Gives the whole pages inside any memory of `bytes` at `data` back to the system, where it
  /// can: for memory that is not read again before it is freed (what was there reads as zero
  /// bytes afterwards, or as it was).
  static void GiveBack(void* data, size_t bytes);

 private:
  void* data_ = nullptr;
  size_t bytes_ = 0;
  bool mapped_ = false;  // from the system rather than the C library
};
