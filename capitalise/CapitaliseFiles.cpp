// The list files of the capitalisation list: public lists, the private list and its writing.
#include <vector>

#include "capitalise/ListFiles.h"
#include "capitalise/UnitCapitalise.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

tCapitalisation::tCapitalisation() { folders_.Add(paths::ExtractFilePath(paths::ProgramPath())); }

tCapitalisation::~tCapitalisation() {
  try {
    Release();
  } catch (...) {
    // A list going away never fails the run that owned it.
  }
}

bool tCapitalisation::ReadListFile(const String& path, StringList& lines) const {
  if (!paths::FileExists(path)) return false;
  lines = textfile::ReadLines(path);
  return true;
}

void tCapitalisation::LoadPublic(const String& name, bool priority) {
  if (name.empty()) return;
  StringList lines;
  if (!ReadListFile(folders_.FindFile(name), lines)) return;
  for (const String& line : lines) {
    if (Lookup(line, priority) == kUnknown) {
      Capitalise(line, false);
    } else {
      RemoveFromPrivate(line);
    }
  }
}

void tCapitalisation::UsePrivate(const String& name) {
  if (privateName_.empty()) {
    LoadPrivate(name);
  } else {
    LoadPublic(capitalise::PrivateListFileName(name), false);
  }
}

// The private file's words enter the main list only where no earlier list knows them; the
// known ones leave the private list. Lines are taken from the last to the first.
void tCapitalisation::LoadPrivate(const String& name) {
  privateName_ = name;
  privateList_ = std::make_unique<tBlockList>();
  privateSorted_ = true;
  if (name.empty()) return;
  StringList lines;
  if (!ReadListFile(capitalise::PrivateListFileName(name), lines)) return;
  std::vector<bool> keep(lines.size());
  for (size_t i = lines.size(); i-- > 0;) {
    keep[i] = Lookup(lines[i], false) == kUnknown;
    if (keep[i]) Capitalise(lines[i], false);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!keep[i]) continue;
    if (!privateList_->Empty() && CompareText(privateList_->Last(), lines[i]) > 0) privateSorted_ = false;
    privateList_->Append(lines[i]);
  }
}

void tCapitalisation::Release() {
  if (!privateList_) return;
  const std::unique_ptr<tBlockList> list = std::move(privateList_);
  const String path = capitalise::PrivateListFileName(folders_.FindFile(privateName_));
  if (path.empty()) return;
  if (!capitalise::IsListFileName(path)) {
    warn_(u"private list \"" + privateName_ + u"\" not written to \"" + path +
                     u"\": only .cap files are written");
    return;
  }
  try {
    textfile::WriteLines(path, list->ToStringList());
  } catch (const std::exception&) {
    // The private list is a convenience: failing to keep it never fails the run.
  }
}
