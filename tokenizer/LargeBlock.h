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
  /// Gives the memory of the first `bytes` back to the system where it can (whole pages of a
  /// block from the system); what was there reads as zero bytes afterwards.
  void Discard(size_t bytes);
  void* Data() const { return data_; }

 private:
  void* data_ = nullptr;
  size_t bytes_ = 0;
  bool mapped_ = false;  // from the system rather than the C library
};
