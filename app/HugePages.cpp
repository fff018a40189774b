#include "app/HugePages.h"

#include <cstdlib>
#include <string>

#if defined(__linux__)
#include <sys/stat.h>
#include <unistd.h>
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
