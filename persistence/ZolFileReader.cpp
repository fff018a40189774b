// Reading a property file: the lines of a block matched to children, loading a file into its
// tree, resolving pointers, and the configuration file's default location.
#include <array>
#include <optional>
#include <unordered_map>

#include "persistence/ZolFile.h"
#include "persistence/ZolFileLines.h"
#include "persistence/ZolParse.h"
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

String Quoted(const String& name, const String& index) {
  String quoted = name;
  if (!index.empty()) quoted += u"( " + index + u" )";
  return u"\"" + quoted + u"\"";
}

String UnexpectedMessage(const String& name, const String& index) { return u"Unexpected " + Quoted(name, index); }

constexpr StringView kEndOfFile = u"Unexpected end of file";

// The children a block has read so far, with the line each was first read from: a second line
// for the same child would silently replace what the first one gave it. Few blocks have more
// than a handful of children; an array of many items is looked up by hash.
class tFirstLines {
 public:
  /// The line child was read from before; -1 (and the line is kept) when it is the first.
  int Take(const tZolBaseProperty* child, int line) {
    if (count_ < few_.size()) {
      for (size_t i = 0; i < count_; ++i)
        if (few_[i].first == child) return few_[i].second;
      few_[count_++] = {child, line};
      return -1;
    }
    if (many_.empty()) many_.insert(few_.begin(), few_.end());
    const auto [at, fresh] = many_.try_emplace(child, line);
    return fresh ? -1 : at->second;
  }

 private:
  std::array<std::pair<const tZolBaseProperty*, int>, 16> few_{};
  size_t count_ = 0;
  std::unordered_map<const tZolBaseProperty*, int> many_;
};

bool IsBlock(const tZolBaseProperty& property) {
  return dynamic_cast<const tZolCompoundProperty*>(&property) || dynamic_cast<const tMemoProperty*>(&property);
}

// A repeated value is read the way it always was (the last line wins), but said; a repeated
// block mixes two blocks into one property, which cannot be what the writer meant.
String RepeatMessage(const tZolBaseProperty& child, const tParsedLine& parts, int firstLine) {
  const String again = Quoted(parts.Name, parts.Index) + u" was given at line " + IntToStr(firstLine + 1) + u" already";
  if (IsBlock(child)) return again + u": this block would be read into that one";
  return u"Warning - " + again + u": this line's value replaces that one's";
}

int NestingOf(const tZolBaseProperty& property) {
  int depth = 0;
  for (const tZolBaseProperty* p = property.Owner(); p; p = p->Owner()) ++depth;
  return depth;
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
  const int childNesting = NestingOf(*owner_) + 1;
  std::optional<tFirstLines> firstLines;  // kept only for an attached error list
  if (errors) firstLines.emplace();
  while (lineIndex < static_cast<int>(lines.size())) {
    if (!ParseLine(lines[static_cast<size_t>(lineIndex)], parts)) {
      ok = false;
      AddLineError(errors, lineIndex, u"Syntax error");
      ++lineIndex;
      continue;
    }
    const int line = lineIndex++;
    if (SameText(parts.Name, endText)) return ok;
    if (parts.Unclosed) {
      // Read as it always was, with the index up to the line's end; but a writer never leaves
      // a bracket open, so the line is damaged.
      ok = false;
      AddLineError(errors, line, u"Syntax error - \"(\" is not closed");
    }

    tZolBaseProperty* child = FindMatch(parts.Name, parts.Index);
    if (!child) {
      const bool rejects = owner_->RejectsUnmatched();
      if (rejects) ok = false;
      child = CreateChild(parts.Name, parts.Index, parts.Value, parts.Comment, errors);
      if (rejects) AddLineError(errors, lineIndex, UnexpectedMessage(parts.Name, parts.Index));
    }
    if (child) {
      if (firstLines && !parts.Name.empty()) {
        const int first = firstLines->Take(child, line);
        if (first >= 0) AddLineError(errors, line, RepeatMessage(*child, parts, first));
      }
      // Each level of nesting costs the reader and the change notifications stack; a few levels
      // are all that a property file needs.
      if (childNesting > kZolMaxNesting && IsBlock(*child))
        throw tZolReadError(line, u"Blocks are nested more than " + IntToStr(kZolMaxNesting) + u" deep");
      child->SetValue(parts.Value);
      if (!child->Read(lines, lineIndex, errors)) ok = false;
    }
  }
  // Every block left open ends here; the innermost one tells. The blocks around it find its
  // record among the last ones of the list (no record names a line beyond the end), unless an
  // array has told of its items since.
  bool told = false;
  if (errors)
    for (auto e = errors->rbegin(); e != errors->rend() && e->LineIndex >= lineIndex && !told; ++e)
      told = e->Message == kEndOfFile;
  if (!told) AddLineError(errors, lineIndex, String(kEndOfFile));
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

bool tZolFileProperty::TakeItemsAhead(int64_t count) {
  if (itemsAhead_ < 0) return true;
  if (count > itemsAhead_) return false;
  itemsAhead_ -= count;
  return true;
}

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
    // An honest "Max" line makes no more items than the file has item lines; a sloppy one may
    // make a few more, which stay empty.
    struct tItemsAheadScope {
      explicit tItemsAheadScope(tZolFileProperty& file) : file_(file) {
        file_.itemsAhead_ = kZolSpareItemsAhead;
        for (const String& line : *file_.lineBuffer_)
          if (zol_lines::IsItemHeader(line)) ++file_.itemsAhead_;
      }
      ~tItemsAheadScope() { file_.itemsAhead_ = -1; }
      tItemsAheadScope(const tItemsAheadScope&) = delete;
      tItemsAheadScope& operator=(const tItemsAheadScope&) = delete;
      tZolFileProperty& file_;
    } itemsAhead(*this);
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
