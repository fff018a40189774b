// Internal to the property framework: the pieces every written line is made of, and a quick
// look at a line that is to be read.
#pragma once

#include <memory>

#include "persistence/ZolFile.h"
#include "persistence/ZolParse.h"
#include "platform/Error.h"

namespace zol_lines {

inline String Indent(int blanks) { return String(static_cast<size_t>(blanks > 0 ? blanks : 0), u' '); }

/// "( index )" when the property has an index, else nothing.
inline String IndexPart(const tZolBaseProperty& property) {
  return property.HasIndex() ? u"( " + property.Index() + u" )" : String();
}

/// A block's header line: type word (not in short format), name, index, and " = value" when
/// the value is not empty.
inline String BlockHeader(const tZolBaseProperty& property, bool shortFormat, int indent) {
  String line = Indent(indent);
  if (!shortFormat) line += property.TypeWord() + u" ";
  line += property.Name() + IndexPart(property);
  const String value = property.GetValue();
  if (!value.empty()) line += u" = " + value;
  return line;
}

/// Whether a line can be one of the lines that may lead a block ("Active Child", "Max"): only
/// a line whose first character other than a blank is an A or an M. Any other line ends the
/// leading lines whether it parses or not, so it need not be parsed to find that out.
inline bool MayLeadBlock(StringView line) {
  for (const char16_t c : line) {
    if (c == 7 || c == 10 || c == 13 || c == 32) continue;
    return c == u'A' || c == u'a' || c == u'M' || c == u'm';
  }
  return false;
}

/// The integer value of a leading line ("Max", "Active Child"); a text that is no integer ends
/// the load with the conversion error at that line.
inline int LineInteger(const String& value, int line) {
  try {
    return StrToInt(value);
  } catch (const TalvexError& e) {
    throw tZolReadError(line, e.Message());
  }
}

/// Whether a line is an item's header ("Item", "Object Item", with or without an index): a
/// quick look, without parsing, for counting a file's items.
inline bool IsItemHeader(StringView line) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && (line[i] == 7 || line[i] == 10 || line[i] == 13 || line[i] == 32)) ++i;
  };
  auto takeItem = [&] {
    if (line.size() - i < 4 || !SameText(line.substr(i, 4), u"Item")) return false;
    const size_t after = i + 4;
    return after == line.size() || line[after] == u' ' || line[after] == u'(' || line[after] == u'=' ||
           line[after] == u'/' || line[after] < 32;
  };
  skipBlanks();
  if (takeItem()) return true;
  while (i < line.size() && line[i] != u' ' && line[i] != u'(') ++i;  // a type word
  skipBlanks();
  return takeItem();
}

/// The parts of the lines of one reading loop, taken from a few kept per thread: their texts
/// keep their room from one loop to the next, so reading a block does not allocate for each of
/// its lines. Loops nest (a block is read inside the block around it), so each takes its own.
class tLineParts {
 public:
  tLineParts();
  ~tLineParts();
  tLineParts(const tLineParts&) = delete;
  tLineParts& operator=(const tLineParts&) = delete;
  tParsedLine& operator*() const { return *parts_; }

 private:
  std::unique_ptr<tParsedLine> parts_;
};

}  // namespace zol_lines

/// The line buffer of one load or save: an existing buffer is emptied and kept, a missing one
/// is created and released again at the end.
class tZolFileProperty::tBufferScope {
 public:
  explicit tBufferScope(tZolFileProperty& file) : file_(file), created_(!file.lineBuffer_) {
    if (created_)
      file_.lineBuffer_ = std::make_unique<StringList>();
    else
      file_.lineBuffer_->clear();
  }
  ~tBufferScope() { Release(); }
  tBufferScope(const tBufferScope&) = delete;
  tBufferScope& operator=(const tBufferScope&) = delete;

  void Release() {
    if (created_) file_.lineBuffer_.reset();
    created_ = false;
  }

 private:
  tZolFileProperty& file_;
  bool created_;
};
