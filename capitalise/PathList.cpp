/*
 * Keeps the search folders in the order they were added, without duplicates, and looks a list name
 * up in each folder in turn. Two folders are equal when SameText matches their forms ending in a
 * separator. FindFile stops at the first folder that yields either a path or a refusal.
 */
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
  if (folder.empty()) return -1;
  const String key = FolderKey(folder);
  for (size_t i = 0; i < folders_.size(); ++i)
    if (SameText(FolderKey(folders_[i]), key)) return static_cast<int>(i);
  folders_.push_back(folder);
  return static_cast<int>(folders_.size()) - 1;
}

capitalise::tListFile tPathList::FindFile(StringView name) const {
  if (String why = capitalise::NameRefusal(name); !why.empty()) return {String(), why};
  for (const String& folder : folders_) {
    capitalise::tListFile found = capitalise::FindListFile(folder, name);
    // A refusal ends the search just as a found file does, so a name leading out of an earlier
    // folder is never tried in a later one.
    if (!found.Path.empty() || !found.Refusal.empty()) return found;
  }
  return {};
}
