#include "app/HugePages.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#if defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#endif

void RestartWithHugePagesForLargeFile(char** argv, const char* path) {
#if defined(__linux__)
  constexpr const char* kSetting = "glibc.malloc.hugetlb=1";
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  std::string value = tunables ? tunables : "";
  if (value.find("glibc.malloc.hugetlb") != std::string::npos) return;  // set, or set by us
  struct stat st{};
  if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kHugePagesFrom) return;
  value = value.empty() ? kSetting : value + ":" + kSetting;
  if (::setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0) return;
  ::execv("/proc/self/exe", argv);
  // Still here: the restart failed; go on without the setting.
  if (tunables)
    ::setenv("GLIBC_TUNABLES", tunables, 1);
  else
    ::unsetenv("GLIBC_TUNABLES");
#else
  static_cast<void>(argv), static_cast<void>(path);
#endif
}

void PrepareHeapForSmallRun() {
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  if (tunables && std::string(tunables).find("glibc.malloc.hugetlb") != std::string::npos) return;
  constexpr size_t kPad = size_t(32) << 20;
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  ::mallopt(M_TOP_PAD, static_cast<int>(kPad));
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kPad));
  // A block larger than the heap's free top, taken from the heap, makes it grow by the block and
  // the pad; the caller sets the mapping threshold again afterwards.
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kPad));
  const auto before = reinterpret_cast<uintptr_t>(::sbrk(0));
  void* volatile probe = std::malloc(1 << 20);  // volatile: the pair must not be optimised away
  const auto after = reinterpret_cast<uintptr_t>(::sbrk(0));
  std::free(probe);
  const uintptr_t from = (before + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t to = after & ~(kHuge - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);  // advice only
#endif
}

void PrefaultHeap(size_t bytes) {
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
  // The next blocks come from the heap's free top, which starts about where a small block lands.
  void* volatile probe = std::malloc(64);
  const auto at = reinterpret_cast<uintptr_t>(probe);
  std::free(probe);
  constexpr uintptr_t kPage = 4096;
  const uintptr_t from = at & ~(kPage - 1);
  const auto end = reinterpret_cast<uintptr_t>(::sbrk(0));
  if (at == 0 || end <= from) return;
  const uintptr_t to = std::min(from + bytes, end) & ~(kPage - 1);
  // Advice only: a kernel without it answers EINVAL, and the pages are then faulted one by one.
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  static_cast<void>(bytes);
#endif
}
