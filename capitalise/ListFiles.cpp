/*
 * Turns list names into file paths or into reasons to refuse them. NameRefusal rejects a name that
 * begins with the separator or holds a control character. FindListFile and PrivateListPath join
 * the name to a folder, resolve both with RealPath, and refuse any result outside the real folder.
 * FindListFile needs the file to exist, while PrivateListPath resolves only the file's parent
 * folder, because the private file may not exist yet.
 */
#include "capitalise/ListFiles.h"

#include <cstdio>

#include "platform/Paths.h"

namespace capitalise {
namespace {

constexpr StringView kSourceExtensions[] = {u".pas", u".pp", u".p", u".inc", u".dpr", u".lpr", u".dpk"};
constexpr StringView kListExtension = u".cap";

String Joined(StringView folder, StringView name) {
  String path(folder);
  // A separator is added only when the folder does not already end in one, so "a" and "a/" give
  // the same path.
  if (!path.empty() && path.back() != paths::kSeparator) path += paths::kSeparator;
  return path + String(name);
}

String LeadsOut(StringView folder) { return u"it leads out of \"" + String(folder) + u"\""; }

}  // namespace

String PrivateListFileName(StringView name) {
  // "Unit.PAS" becomes "Unit.cap", while "words.txt" is returned unchanged.
  const String ext = paths::ExtractFileExt(name);
  for (StringView source : kSourceExtensions)
    if (SameText(ext, source)) return paths::ChangeFileExt(name, kListExtension);
  return String(name);
}

String NameRefusal(StringView name) {
  // Only a leading separator counts as absolute; any character below a space is a control
  // character.
  if (!name.empty() && name.front() == paths::kSeparator)
    return u"an absolute name is not followed; name a list relative to the source's folder";
  for (char16_t c : name)
    if (c < u' ') return u"the name holds a control character";
  return String();
}

tListFile FindListFile(StringView folder, StringView name) {
  if (String why = NameRefusal(name); !why.empty()) return {String(), why};
  if (folder.empty() || name.empty()) return {};
  const String realFolder = paths::RealPath(folder);
  const String realFile = paths::RealPath(Joined(folder, name));
  // A missing folder or file yields neither a path nor a refusal, so a search goes on to the next
  // folder.
  if (realFolder.empty() || !paths::FileExists(realFile)) return {};
  // The check uses resolved paths, so ".." or a symbolic link that leads out of the folder is
  // caught.
  if (!paths::IsWithin(realFile, realFolder)) return {String(), LeadsOut(folder)};
  return {realFile, String()};
}

tListFile PrivateListPath(StringView folder, StringView name) {
  if (String why = NameRefusal(name); !why.empty()) return {String(), why};
  if (folder.empty() || name.empty()) return {};
  const String full = Joined(folder, name);
  const String file = paths::ExtractFileName(full);
  // The last part must name a file: "sub/" leaves it empty, and "." or ".." name folders.
  if (file.empty() || file == u"." || file == u"..") return {String(), u"it names a folder"};
  const String realFolder = paths::RealPath(folder);
  const String realParent = paths::RealPath(paths::ExtractFilePath(full));
  if (realFolder.empty() || realParent.empty()) return {};
  if (!paths::IsWithin(realParent, realFolder)) return {String(), LeadsOut(folder)};
  // Only the parent folder is resolved; the file name is joined to it unchanged.
  return {Joined(realParent, file), String()};
}

bool IsListFileName(StringView path) { return SameText(paths::ExtractFileExt(path), kListExtension); }

void PrintWarning(const String& message) {
  std::fprintf(stderr, "talvex: warning: %s\n", ToUtf8(message).c_str());
}

}  // namespace capitalise
