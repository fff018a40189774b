#include "capitalise/PathList.h"

#include "platform/Paths.h"

namespace {

String FolderKey(StringView folder) {
  String key(folder);
  if (key.empty() || key.back() != paths::kSeparator) key += paths::kSeparator;
  return key;
}

}  // namespace

int tPathList::Add(const String& folder) {
  const String key = FolderKey(folder);
  for (size_t i = 0; i < folders_.size(); ++i)
    if (SameText(FolderKey(folders_[i]), key)) return static_cast<int>(i);
  folders_.push_back(folder);
  return static_cast<int>(folders_.size()) - 1;
}

String tPathList::FindFile(StringView name) const {
  const StringView file = name == StringView(u"/") ? StringView() : name;
  for (const String& folder : folders_) {
    String path = folder + String(file);
    if (paths::FileExists(path)) return path;
  }
  return String(name);
}
