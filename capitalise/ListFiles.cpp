#include "capitalise/ListFiles.h"

#include <cstdio>

#include "platform/Paths.h"

namespace capitalise {
namespace {

constexpr StringView kSourceExtensions[] = {u".pas", u".pp", u".p", u".inc", u".dpr", u".lpr", u".dpk"};
constexpr StringView kListExtension = u".cap";

}  // namespace

String PrivateListFileName(StringView name) {
  const String ext = paths::ExtractFileExt(name);
  for (StringView source : kSourceExtensions)
    if (SameText(ext, source)) return paths::ChangeFileExt(name, kListExtension);
  return String(name);
}

bool IsListFileName(StringView path) { return SameText(paths::ExtractFileExt(path), kListExtension); }

void PrintWarning(const String& message) {
  std::fprintf(stderr, "talvex: warning: %s\n", ToUtf8(message).c_str());
}

}  // namespace capitalise
