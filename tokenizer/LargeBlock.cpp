#include "tokenizer/LargeBlock.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#define TALVEX_MAP_LARGE_BLOCKS 1
#endif

namespace {
#if TALVEX_MAP_LARGE_BLOCKS
constexpr size_t kLarge = size_t(4) << 20;

void AskForHugePages(void* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
  ::madvise(data, bytes, MADV_HUGEPAGE);  // advice only: without it the block works the same
#else
  static_cast<void>(data), static_cast<void>(bytes);
#endif
}
#endif
}  // namespace

void* LargeBlock::Resize(size_t bytes) {
#if TALVEX_MAP_LARGE_BLOCKS
  if (bytes >= kLarge) {
    void* moved;
    if (mapped_) {
      moved = ::mremap(data_, bytes_, bytes, MREMAP_MAYMOVE);
    } else {
      moved = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (moved != MAP_FAILED && data_) std::memcpy(moved, data_, bytes_ < bytes ? bytes_ : bytes);
    }
    if (moved == MAP_FAILED) throw std::bad_alloc();
    if (!mapped_) std::free(data_);
    AskForHugePages(moved, bytes);
    data_ = moved;
    bytes_ = bytes;
    mapped_ = true;
    return data_;
  }
  if (mapped_) {  // below the large size a block from the system stays one
    if (bytes > bytes_) {
      void* moved = ::mremap(data_, bytes_, bytes, MREMAP_MAYMOVE);
      if (moved == MAP_FAILED) throw std::bad_alloc();
      data_ = moved;
      bytes_ = bytes;
    } else if (bytes < bytes_ && ::mremap(data_, bytes_, bytes, 0) != MAP_FAILED) {
      bytes_ = bytes;
    }
    return data_;
  }
#endif
  void* grown = std::realloc(data_, bytes);
  if (!grown) throw std::bad_alloc();
  data_ = grown;
  bytes_ = bytes;
  return data_;
}

size_t LargeBlock::Discard(size_t from, size_t to) {
#if TALVEX_MAP_LARGE_BLOCKS
  if (!mapped_) return from;
  // Whole huge pages only: the block asks for them, and giving back part of one splits it into
  // small pages, each of which costs a fault of its own when it is written again.
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  if (to > bytes_) to = bytes_;
  const auto base = reinterpret_cast<uintptr_t>(data_);
  const uintptr_t first = (base + from + kHugePage - 1) / kHugePage * kHugePage;
  const uintptr_t end = (base + to) / kHugePage * kHugePage;
  if (end <= first) return from;
  ::madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);  // advice: the block works the same without
  return end - base;
#else
  static_cast<void>(to);
  return from;
#endif
}

void LargeBlock::GiveBack(void* data, size_t bytes) {
#if TALVEX_MAP_LARGE_BLOCKS
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const auto at = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (at + page - 1) / page * page;
  const uintptr_t end = (at + bytes) / page * page;
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
#else
  static_cast<void>(data), static_cast<void>(bytes);
#endif
}

void LargeBlock::Free() {
#if TALVEX_MAP_LARGE_BLOCKS
  if (mapped_) {
    ::munmap(data_, bytes_);
    data_ = nullptr;
    bytes_ = 0;
    mapped_ = false;
    return;
  }
#endif
  std::free(data_);
  data_ = nullptr;
  bytes_ = 0;
}
