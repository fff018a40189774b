// Reading a property file: the lines of a block matched to children, loading a file into its
// tree, resolving pointers, and the configuration file's default location.
#include "persistence/ZolFile.h"
#include "persistence/ZolFileLines.h"
#include "persistence/Zolparse.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"

namespace {

// The parts that reading loops of this thread have given back, for the next ones to take.
std::vector<std::unique_ptr<tParsedLine>>& SpareParts() {
  thread_local std::vector<std::unique_ptr<tParsedLine>> spare;
  return spare;
}

// Parts whose texts grew large (a long memo line) are not kept, nor more parts than loops nest.
bool WorthKeeping(const tParsedLine& parts) {
  constexpr size_t kRoom = 256;
  for (const String* text : {&parts.Name, &parts.Index, &parts.Value, &parts.Comment})
    if (text->capacity() > kRoom) return false;
  return SpareParts().size() < 16;
}

String UnexpectedMessage(const String& name, const String& index) {
  String quoted = name;
  if (!index.empty()) quoted += u"( " + index + u" )";
  return u"Unexpected \"" + quoted + u"\"";
}

}  // namespace

zol_lines::tLineParts::tLineParts() {
  auto& spare = SpareParts();
  if (spare.empty()) {
    parts_ = std::make_unique<tParsedLine>();
  } else {
    parts_ = std::move(spare.back());
    spare.pop_back();
  }
}

zol_lines::tLineParts::~tLineParts() {
  if (!WorthKeeping(*parts_)) return;
  try {
    SpareParts().push_back(std::move(parts_));
  } catch (...) {
    // Not kept, then: the parts go with this object.
  }
}

bool tZolPropertyList::ReadChildren(const StringList& lines, int& lineIndex, tErrorList* errors) {
  bool ok = true;
  const String endText = owner_->EndText();
  const zol_lines::tLineParts held;
  tParsedLine& parts = *held;
  while (lineIndex < static_cast<int>(lines.size())) {
    if (!ParseLine(lines[static_cast<size_t>(lineIndex)], parts)) {
      ok = false;
      AddLineError(errors, lineIndex, u"Syntax error");
      ++lineIndex;
      continue;
    }
    ++lineIndex;
    if (SameText(parts.Name, endText)) return ok;

    tZolBaseProperty* child = FindMatch(parts.Name, parts.Index);
    if (!child) {
      const bool rejects = owner_->RejectsUnmatched();
      if (rejects) ok = false;
      child = CreateChild(parts.Name, parts.Index, parts.Value, parts.Comment, errors);
      if (rejects) AddLineError(errors, lineIndex, UnexpectedMessage(parts.Name, parts.Index));
    }
    if (child) {
      child->SetValue(parts.Value);
      if (!child->Read(lines, lineIndex, errors)) ok = false;
    }
  }
  AddLineError(errors, lineIndex, u"Unexpected end of file");
  ClearModified(false);
  return false;
}

namespace {

// A child of the class named by the type word that starts name, or a simple property.
template <class T>
tZolBaseProperty* MakeChild(const String& name, const String& index, tZolCompoundProperty* owner) {
  if (index.empty()) return tZolBaseProperty::Make<T>(name, owner);
  return tZolBaseProperty::MakeIndexed<T>(index, name, owner);
}

bool TakeTypeWord(const String& name, const String& typeWord, String& rest) {
  if (!StartsWithText(name, typeWord + u" ")) return false;
  rest = Trim(StringView(name).substr(typeWord.size() + 1));
  return true;
}

}  // namespace

tZolBaseProperty* tZolPropertyList::CreateChild(const String& name, const String& index, const String& value,
                                                const String& comment, tErrorList* errors) {
  if (tZolBaseProperty* named = owner_->CreateNamedChild(name, index, value, comment, errors)) return named;
  String rest;
  if (TakeTypeWord(name, tZolCompoundProperty::ClassTypeWord(), rest))
    return MakeChild<tZolCompoundProperty>(rest, index, owner_);
  if (TakeTypeWord(name, tMemoProperty::ClassTypeWord(), rest)) return MakeChild<tMemoProperty>(rest, index, owner_);
  if (TakeTypeWord(name, tZolArrayProperty::ClassTypeWord(), rest))
    return MakeChild<tZolArrayProperty>(rest, index, owner_);
  if (TakeTypeWord(name, tZolFileProperty::ClassTypeWord(), rest))
    return MakeChild<tZolFileProperty>(rest, index, owner_);
  return MakeChild<tZolSimpleProperty>(name, index, owner_);
}

// Loading a file ------------------------------------------------------------------------------

void tZolFileProperty::RegisterPointer(tZolPointer* pointer) { pointers_.emplace_back(pointer, pointer->LifeToken()); }

void tZolFileProperty::ResolvePointers() {
  auto pointers = std::move(pointers_);
  pointers_.clear();
  for (auto& [pointer, alive] : pointers)
    if (!alive.expired()) pointer->Resolve();
}

// Checks the header line; false when the file is not one of this tree.
bool tZolFileProperty::ReadHeader(const StringList& lines, bool& success) {
  tParsedLine header;
  if (!ParseLine(lines[0], header)) {
    AddError(errors_, 0, 0, u"Syntax Error");
    return true;
  }
  if (SameText(header.Name, HeaderText())) return true;
  if (SameText(header.Name, Name())) {
    AddError(errors_, 0, 0, u"Warning - Short format. May not be backwards compatible");
    return true;
  }
  AddError(errors_, 0, 0, u"Error - wrong file");
  success = false;
  return false;
}

void tZolFileProperty::LoadFromFile(bool& success, const String& fileName) {
  New();
  pointers_.clear();
  if (!fileName.empty()) fileName_ = fileName;
  tBufferScope buffer(*this);
  readFailure_.clear();
  try {
    *lineBuffer_ = textfile::ReadLines(fileName_);
  } catch (const TalvexError& error) {
    lineBuffer_->clear();
    readFailure_ = error.Message();
  }
  if (lineBuffer_->empty()) {
    success = false;
    AddError(errors_, 0, 0, u"Empty File");
  } else if (ReadHeader(*lineBuffer_, success)) {
    int lineIndex = 1;
    if (!Read(*lineBuffer_, lineIndex, errors_)) success = false;
    if (OnAfterLoad) OnAfterLoad(*this, success, fileName_);
  }
  buffer.Release();
  SetModified(false);
}

bool tZolFileProperty::Open(const String& fileName) {
  SetUpdating(true);
  bool success = true;
  try {
    if (saveDialog_) {
      success = fileName.empty() ? saveDialog_->Open() : saveDialog_->OpenFile(fileName);
    } else {
      LoadFromFile(success, fileName);
      ResolvePointers();
      SetModified(false);
      RecordUndo(this, zc_HistoryReset, String());
    }
  } catch (...) {
    pointers_.clear();
    SetUpdating(false);
    throw;
  }
  pointers_.clear();
  SetUpdating(false);
  return success;
}

bool tZolFileProperty::New() {
  const bool answer = QuerySave(shortFormat_);
  if (!answer) return false;
  Clear();
  fileName_.clear();
  SetModified(false);
  RecordUndo(this, zc_HistoryReset, String());
  return true;
}

// The configuration file ----------------------------------------------------------------------

tZolCfgFile::tZolCfgFile() : tZolFileProperty(u"Cfg") {}

String tZolCfgFile::DefaultLocation() { return paths::ChangeFileExt(paths::ProgramPath(), u".cfg"); }

bool tZolCfgFile::Open(const String& fileName) {
  bool success = true;
  if (!fileName.empty()) {
    success = tZolFileProperty::Open(fileName);
  } else {
    const String location = DefaultLocation();
    if (paths::FileExists(location))
      success = tZolFileProperty::Open(location);
    else
      SetFileName(location);
  }
  SetModified(false);
  return success;
}
