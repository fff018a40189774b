// The list files of the capitalisation list: public lists, the private list and its writing.
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "capitalise/ListFiles.h"
#include "capitalise/UnitCapitalise.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"

namespace {

using regularfile::tKind;

// Why a file that a list name found is not used.
String KindProblem(const String& path, tKind kind) {
  // The quoted path ends in a space, so each reason below reads on directly after it.
  const String file = u"\"" + path + u"\" ";
  switch (kind) {
    case tKind::kLink:
      return file + u"is a symbolic link";
    case tKind::kTooLarge:
      // kMaxListFileBytes is 16 << 20, so shifting it right by 20 gives 16 and the message says
      // "larger than 16 MB".
      return file + u"is larger than " + IntToStr(static_cast<int>(capitalise::kMaxListFileBytes >> 20)) +
             u" MB";
    // Any kind other than a link or an oversized file is reported as not a regular file.
    default:
      return file + u"is not a regular file";
  }
}

String Quoted(const String& name) { return u"\"" + name + u"\""; }

}  // namespace

tCapitalisation::tCapitalisation() {
  // The program's folder is added first, so it is searched before the source folder that
  // SetSourceFolder adds later.
  folders_.Add(paths::ExtractFilePath(paths::ProgramPath()));
  TrackChanges();
}

tCapitalisation::~tCapitalisation() = default;

void tCapitalisation::SetSourceFolder(const String& folder) {
  sourceFolder_ = folder;
  // Add skips a duplicate folder and an empty one, so a text without a folder adds nothing to
  // search.
  folders_.Add(folder);
}

bool tCapitalisation::ReadListFile(const String& name, const String& path, StringList& lines) const {
  std::string bytes;
  const tKind kind = regularfile::Read(path, capitalise::kMaxListFileBytes, bytes);
  // A missing file returns false without a warning; every other kind except a regular file is
  // warned about.
  if (kind == tKind::kMissing) return false;
  if (kind != tKind::kRegular) {
    warn_(u"list " + Quoted(name) + u" not read: " + KindProblem(path, kind));
    return false;
  }
  lines = textfile::DecodeLines(bytes);
  return true;
}

void tCapitalisation::LoadPublic(const String& name, bool priority) {
  if (name.empty()) return;
  const capitalise::tListFile found = folders_.FindFile(name);
  if (!found.Refusal.empty()) {
    warn_(u"list " + Quoted(name) + u" not used: " + found.Refusal);
    return;
  }
  // With no refusal and no path, no folder holds the file. This stays silent when the text has a
  // folder, and a warning is given only when only the program's folder could be searched.
  if (found.Path.empty()) {
    if (sourceFolder_.empty())
      warn_(u"list " + Quoted(name) + u" not found: the text has no folder of its own");
    return;
  }
  StringList lines;
  if (!ReadListFile(name, found.Path, lines)) return;
  for (const String& line : lines) {
    // priority is passed as Lookup's replace flag, so a known word is respelled from the file. An
    // unknown word enters the main list with isNew false, which keeps it out of the private list.
    if (Lookup(line, priority) == kUnknown) {
      Capitalise(line, false);
    } else {
      // A word that a public list already knows is taken out of the private list.
      RemoveFromPrivate(line);
    }
  }
}

void tCapitalisation::UsePrivate(const String& name) {
  if (privateName_.empty()) {
    if (sourceFolder_.empty())
      warn_(u"private list " + (name.empty() ? String() : Quoted(name) + u" ") +
            u"not kept: the text has no folder of its own");
    LoadPrivate(name);
  } else {
    LoadPublic(capitalise::PrivateListFileName(name), false);
  }
}

// The private file's words enter the main list only where no earlier list knows them; the
// known ones leave the private list. Lines are taken from the last to the first.
void tCapitalisation::LoadPrivate(const String& name) {
  privateName_ = name;
  // The list is replaced on every call, and privatePath_ is cleared so that nothing is written
  // unless a usable path is found below.
  privateList_ = std::make_unique<tBlockList>();
  privateSorted_ = true;
  privatePath_.clear();
  // Without a name or a source folder the list stays empty, and TakePrivateList gives none because
  // privatePath_ is empty.
  if (name.empty() || sourceFolder_.empty()) return;
  const capitalise::tListFile target =
      capitalise::PrivateListPath(sourceFolder_, capitalise::PrivateListFileName(name));
  if (!target.Refusal.empty()) {
    warn_(u"private list " + Quoted(name) + u" not used: " + target.Refusal);
    return;
  }
  if (target.Path.empty()) return;
  std::string bytes;
  // A file that cannot be read whole as a list is not replaced by one either.
  const tKind kind = regularfile::Read(target.Path, capitalise::kMaxListFileBytes, bytes);
  // A missing file is accepted: its path is kept so that a new file is written there.
  if (kind != tKind::kRegular && kind != tKind::kMissing) {
    warn_(u"private list " + Quoted(name) + u" not used: " + KindProblem(target.Path, kind));
    return;
  }
  privatePath_ = target.Path;
  if (kind == tKind::kMissing) return;
  const StringList lines = textfile::DecodeLines(bytes);
  std::vector<bool> keep(lines.size());
  // Walking from the end, a word that appears twice keeps only its last line. With lines "Foo" and
  // then "foo", "foo" is looked up first, is unknown and is stored; "Foo" then finds it known and
  // is dropped.
  for (size_t i = lines.size(); i-- > 0;) {
    keep[i] = Lookup(lines[i], false) == kUnknown;
    if (keep[i]) Capitalise(lines[i], false);
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!keep[i]) continue;
    // The first kept line that sorts below the one before it, such as "b" after "c", marks the
    // list unsorted, so later insertions use the step-by-step walk.
    if (!privateList_->Empty() && CompareText(privateList_->Last(), lines[i]) > 0) privateSorted_ = false;
    privateList_->Append(lines[i]);
  }
}

std::optional<capitalise::tPrivateListFile> tCapitalisation::TakePrivateList() {
  // Both the list and the path are moved out, so a second call returns none and nothing is written
  // twice.
  const std::unique_ptr<tBlockList> list = std::move(privateList_);
  const String path = std::exchange(privatePath_, String());
  if (!list || path.empty()) return std::nullopt;
  return capitalise::tPrivateListFile{privateName_, path, list->ToStringList()};
}

void tCapitalisation::WritePrivateList() {
  if (const std::optional<capitalise::tPrivateListFile> list = TakePrivateList()) list->Write(warn_);
}

void capitalise::tPrivateListFile::Write(const tWarningSink& warn) const {
  // An empty sink falls back to printing on standard error.
  auto tell = [&](const String& message) { warn ? warn(message) : PrintWarning(message); };
  if (!IsListFileName(Path)) {
    tell(u"private list " + Quoted(Name) + u" not written to " + Quoted(Path) +
         u": only .cap files are written");
    return;
  }
  try {
    const tKind kind = regularfile::Write(Path, textfile::EncodeLines(Words));
    // Any result other than a regular file is reported with the same reasons as a failed read.
    if (kind != tKind::kRegular)
      tell(u"private list " + Quoted(Name) + u" not written: " + KindProblem(Path, kind));
  } catch (const std::exception&) {
    // The private list is a convenience: failing to keep it never fails the run.
  }
}
