#include "capitalise/ListFiles.h"

#include <cstdio>

#include "platform/Paths.h"

namespace capitalise {
namespace {

constexpr StringView kSourceExtensions[] = {u".pas", u".pp", u".p", u".inc", u".dpr", u".lpr", u".dpk"};
constexpr StringView kListExtension = u".cap";

void PrintWarning(const String& message) {
  std::fprintf(stderr, "talvex: warning: %s\n", ToUtf8(message).c_str());
}

tWarningSink& Sink() {
  static tWarningSink sink = PrintWarning;
  return sink;
}

}  // namespace

String PrivateListFileName(StringView name) {
  const String ext = paths::ExtractFileExt(name);
  for (StringView source : kSourceExtensions)
    if (SameText(ext, source)) return paths::ChangeFileExt(name, kListExtension);
  return String(name);
}

bool IsListFileName(StringView path) { return SameText(paths::ExtractFileExt(path), kListExtension); }

tWarningSink SetWarningSink(tWarningSink sink) {
  tWarningSink previous = std::move(Sink());
  Sink() = sink ? std::move(sink) : tWarningSink(PrintWarning);
  return previous;
}

void Warn(const String& message) { Sink()(message); }

}  // namespace capitalise
