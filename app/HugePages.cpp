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

#if defined(__linux__) && defined(__GLIBC__)
namespace {
// Where the heap's part advised for huge pages starts; 0 when there is none. Set once, before
// the run starts any thread.
uintptr_t hugeHeapFrom = 0;
// The block that fills the heap up to that start; never freed (and so never reused).
void* heapFiller = nullptr;

// Takes the heap's room from `next` (where the next block's bytes will start) up to `boundary`
// with one block that is never touched, so that the block after it starts on the boundary.
// Answers the block, or nothing where the heap did not lay it out there (it is then freed).
void* FillHeapUpTo(uintptr_t next, uintptr_t boundary) {
  void* const filler = std::malloc(boundary - next - sizeof(size_t));  // its size word comes first
  if (reinterpret_cast<uintptr_t>(filler) == next) return filler;
  std::free(filler);
  return nullptr;
}
}  // namespace
#endif

void PrepareHeapForSmallRun() {
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  if (tunables && std::string(tunables).find("glibc.malloc.hugetlb") != std::string::npos) return;
  constexpr size_t kPad = size_t(32) << 20;
  constexpr size_t kProbe = size_t(1) << 20;
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  ::mallopt(M_TOP_PAD, static_cast<int>(kPad));
  ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kPad));
  // A block larger than the heap's free top, taken from the heap, makes it grow by the block and
  // the pad; the caller sets the mapping threshold again afterwards.
  ::mallopt(M_MMAP_THRESHOLD, static_cast<int>(kPad));
  char* const probe = static_cast<char*>(std::malloc(kProbe));
  if (!probe) return;
  const auto at = reinterpret_cast<uintptr_t>(probe);
  // The huge pages start at the first boundary past what the probe's block wrote: a huge page can
  // only back a range where no small page has been touched yet.
  const uintptr_t from = (at + kProbe + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t to = reinterpret_cast<uintptr_t>(::sbrk(0)) & ~(kHuge - 1);
  std::free(probe);  // back to the free top, which now starts where the probe did
  if (to <= from) return;
  // Without more, the next blocks would fill the small pages below the boundary first (up to
  // 2 MB of them, as the heap's start falls), each paying for a fault of its own. One block that
  // is never touched takes that room, so the next ones start on the boundary.
  heapFiller = FillHeapUpTo(at, from);
  if (!heapFiller) return;
  if (::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0) hugeHeapFrom = from;  // advice only
#endif
}

void PrepareThreadHeap() {
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  if (hugeHeapFrom == 0) return;  // the program's heap was not prepared: leave the threads alone
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  constexpr size_t kSpan = size_t(30) << 20;       // within the first growth of a thread's heap
  constexpr uintptr_t kHeapSize = uintptr_t(64) << 20;  // a thread heap's reserved size and alignment
  // A thread's first block comes from the top of a heap of its own, which the C library maps
  // for it.
  char* const first = static_cast<char*>(std::malloc(64));
  if (!first) return;
  const auto at = reinterpret_cast<uintptr_t>(first);
  if (at < reinterpret_cast<uintptr_t>(::sbrk(0))) return;  // it shares the program's heap
  // As for the program's heap: a block that is never touched fills the room up to a boundary
  // past what was written, so the thread's next blocks start on it. The next block's bytes start
  // 80 bytes after the first's: the first block ends at 64 bytes, then comes the next one's header.
  uintptr_t from = (at + 80 + kHuge - 1) & ~(kHuge - 1);
  if (from - at < 4096) from += kHuge;
  const uintptr_t heapEnd = (at & ~(kHeapSize - 1)) + kHeapSize;
  if (from >= heapEnd) return;
  if (!FillHeapUpTo(at + 80, from)) return;
  ::madvise(reinterpret_cast<void*>(from), std::min<uintptr_t>(kSpan, heapEnd - from), MADV_HUGEPAGE);  // advice only
#endif
}

void PrefaultHeap(size_t bytes) {
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_POPULATE_WRITE)
  // The next blocks come from the heap's free top, which starts about where a small block lands.
  void* volatile probe = std::malloc(64);
  const auto at = reinterpret_cast<uintptr_t>(probe);
  std::free(probe);
  constexpr uintptr_t kPage = 4096;
  // Small blocks may still come from free room below the part advised for huge pages; the
  // larger load comes from the free top.
  const uintptr_t from = std::max(at & ~(kPage - 1), hugeHeapFrom);
  const auto end = reinterpret_cast<uintptr_t>(::sbrk(0));
  if (at == 0 || end <= from) return;
  const uintptr_t to = std::min(from + bytes, end) & ~(kPage - 1);
  // Advice only: a kernel without it answers EINVAL, and the pages are then faulted one by one.
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  static_cast<void>(bytes);
#endif
}
