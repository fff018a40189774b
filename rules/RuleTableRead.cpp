#include "rules/RuleTableRead.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Strings.h"
#include "rules/UnitFile.h"

namespace {

// Why the quick reader stops: the caller then loads the file fully.
struct tGiveUp {};

String Widen(std::string_view text) { return String(text.begin(), text.end()); }

// The lines of an ASCII text, ended by CR LF, CR or LF, read one at a time.
class tLines {
 public:
  explicit tLines(std::string_view bytes) : rest_(bytes) {}

  bool AtEnd() const { return rest_.empty(); }
  /// How many lines Next has answered: the line it answered last is LinesRead() - 1, from 0.
  int LinesRead() const { return read_; }

  std::string_view Next() {
    if (rest_.empty()) throw tGiveUp();
    ++read_;
    size_t end = 0;
    // Eight bytes at a time while they are all printable ASCII.
    for (uint64_t word = 0; end + 8 <= rest_.size(); end += 8) {
      std::memcpy(&word, rest_.data() + end, 8);
      if (((word - 0x2020202020202020ull) | word) & 0x8080808080808080ull) break;
    }
    for (; end < rest_.size(); ++end) {
      const auto b = static_cast<unsigned char>(rest_[end]);
      if (b >= 0x20 && b < 0x80) continue;
      if (b == '\r' || b == '\n') break;
      // Beyond ASCII (a byte-order mark, Windows-1252 or UTF-8 text) or a control character the
      // full load treats on its own terms (blanks, NUL): left to it.
      if (b != '\t') throw tGiveUp();
    }
    const std::string_view line = rest_.substr(0, end);
    if (end < rest_.size()) end += (rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n') ? 2 : 1;
    rest_.remove_prefix(end);
    return line;
  }

  /// The next line, which must be `indent` spaces and then exactly text.
  void Expect(int indent, std::string_view text) {
    if (Body(Next(), indent) != text) throw tGiveUp();
  }

  /// The value of the next line, which must be `indent` spaces, the name, " =" and the value.
  std::string_view Value(int indent, std::string_view name) { return ValueOf(Next(), indent, name); }

  /// The line without its indentation of exactly `indent` spaces.
  static std::string_view Body(std::string_view line, int indent) {
    const auto n = static_cast<size_t>(indent);
    if (line.size() <= n || line.find_first_not_of(' ') != n) throw tGiveUp();
    return line.substr(n);
  }

  static std::string_view ValueOf(std::string_view line, int indent, std::string_view name) {
    std::string_view body = Body(line, indent);
    if (!body.starts_with(name) || !body.substr(name.size()).starts_with(" =")) throw tGiveUp();
    body.remove_prefix(name.size() + 2);
    // "=<" and "=>" are other operators; a comment ends the value.
    if (!body.empty() && body.front() != ' ') throw tGiveUp();
    if (body.find("//") != std::string_view::npos) throw tGiveUp();
    const size_t first = body.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return body.substr(first, body.find_last_not_of(' ') - first + 1);
  }

 private:
  std::string_view rest_;
  int read_ = 0;
};

// An integer in the form the writer gives it: an optional "-" and digits without a leading 0,
// few enough to fit.
int Integer(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 9 || (text.front() == '0' && (text.size() > 1 || negative))) throw tGiveUp();
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') throw tGiveUp();
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

bool SameAscii(std::string_view text, const char16_t* name) {
  size_t i = 0;
  for (; i < text.size(); ++i)
    if (name[i] != static_cast<char16_t>(text[i])) return false;  // also at the name's end (0)
  return name[i] == 0;
}

template <size_t N>
int Ordinal(std::string_view text, const char16_t* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (SameAscii(text, names[i])) return static_cast<int>(i);
  throw tGiveUp();
}

// Whether every backslash of a rule value is followed by "\", "*" or "?" (RuleValueEscapeProblems
// finds nothing).
bool EscapesWell(std::string_view value) {
  for (size_t i = value.find('\\'); i != std::string_view::npos; i = value.find('\\', i + 2))
    if (i + 1 == value.size() || (value[i + 1] != '\\' && value[i + 1] != '*' && value[i + 1] != '?')) return false;
  return true;
}

bool Boolean(std::string_view text) {
  if (text == "TRUE") return true;
  if (text == "FALSE") return false;
  throw tGiveUp();
}

// The header of item i: "Object Item( i )".
void ExpectItem(tLines& lines, int indent, int i) {
  std::string_view body = tLines::Body(lines.Next(), indent);
  if (!body.starts_with("Object Item( ") || !body.ends_with(" )")) throw tGiveUp();
  if (Integer(body.substr(13, body.size() - 15)) != i) throw tGiveUp();
}

// "Max = n" and "Object Item( i )" for i from 0 to n, handing each item's lines to read.
template <typename ReadItem>
void ReadItems(tLines& lines, int indent, ReadItem readItem) {
  const int max = Integer(lines.Value(indent, "Max"));
  if (max < -1) throw tGiveUp();
  for (int i = 0; i <= max; ++i) {
    ExpectItem(lines, indent, i);
    readItem(i);
    lines.Expect(indent, "End Object");
  }
}

StringList MemoLines(tLines& lines, int indent) {
  StringList memo;
  for (;;) {
    const std::string_view line = lines.Next();
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string_view::npos && line.substr(first).starts_with("//")) {
      std::string_view text = line.substr(first + 2);
      if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      memo.push_back(Widen(text));
    } else if (first == static_cast<size_t>(indent) && line.substr(first) == "End Memo") {
      return memo;
    } else {
      throw tGiveUp();
    }
  }
}

struct tRuleText {
  int Type;
  std::string_view Value;
  int Action;
  int Parm;
  std::string_view ActionText;
  std::string_view ParmText;
  bool Stop;
  int Target;      // the section referred to; -1 for none
  int SourceLine;  // the line of the rule's "Object Item" header, from 0
};

struct tSectionText {
  std::string_view Name;
  int UnitIndent;
  std::vector<tRuleText> Rules;
};

tRuleText ReadRule(tLines& lines) {
  constexpr int kIndent = 10;
  tRuleText rule{};
  rule.Type = Ordinal(lines.Value(kIndent, "Rule Type"), kExpressionTypeNames);
  rule.Value = lines.Value(kIndent, "Rule Value");
  if (!EscapesWell(rule.Value)) throw tGiveUp();
  rule.ActionText = lines.Value(kIndent, "Rule Action");
  rule.Action = Ordinal(rule.ActionText, kRuleActionTypeNames);
  // The second edition's actions are left to the full load, with the rest of that edition.
  if (rule.Action >= ra_Exit_While_Section) throw tGiveUp();
  rule.ParmText = lines.Value(kIndent, "Rule Action Parm");
  rule.Parm = Integer(rule.ParmText);
  rule.Stop = Boolean(lines.Value(kIndent, "Stop if successful"));
  rule.Target = -1;
  return rule;
}

// The rule's optional "Rule Block" line, or else the end of the rule.
void ReadRuleEnd(tLines& lines, tRuleText& rule) {
  const std::string_view line = lines.Next();
  if (line == "        End Object") return;
  std::string_view reference = tLines::ValueOf(line, 10, "Rule Block");
  if (!reference.starts_with("Item( ") || !reference.ends_with(" )")) throw tGiveUp();
  reference = reference.substr(6, reference.size() - 8);
  rule.Target = Integer(reference);
  if (rule.Target < 0) throw tGiveUp();
  lines.Expect(8, "End Object");
}

std::vector<tSectionText> ReadSections(tLines& lines) {
  std::vector<tSectionText> sections;
  lines.Expect(2, "ObjectArray Rule Blocks");
  ReadItems(lines, 4, [&](int) {
    tSectionText& section = sections.emplace_back();
    section.Name = lines.Value(6, "Name");
    section.UnitIndent = Integer(lines.Value(6, "Unit Indent"));
    lines.Expect(6, "ObjectArray Rules");
    // The rules' "End Object" is read by ReadRuleEnd, as the "Rule Block" line is optional.
    const int max = Integer(lines.Value(8, "Max"));
    if (max < -1) throw tGiveUp();
    for (int i = 0; i <= max; ++i) {
      ExpectItem(lines, 8, i);
      const int header = lines.LinesRead() - 1;
      tRuleText rule = ReadRule(lines);
      rule.SourceLine = header;
      ReadRuleEnd(lines, rule);
      section.Rules.push_back(rule);
    }
    lines.Expect(6, "End ObjectArray");
  });
  lines.Expect(2, "End ObjectArray");
  if (sections.empty()) throw tGiveUp();
  return sections;
}

// The token types a section records: those of its rules, but et_None.
uint16_t RuleTypes(const tSectionText& section) {
  uint16_t types = 0;
  for (const tRuleText& rule : section.Rules)
    if (rule.Type > 0 && rule.Type < 16) types = static_cast<uint16_t>(types | 1u << rule.Type);
  return types;
}

std::unique_ptr<tRuleTable> Read(std::string_view bytes, const String& fileName) {
  tLines lines(bytes);
  lines.Expect(0, "File Beautifier File");
  const std::vector<tSectionText> sections = ReadSections(lines);
  lines.Expect(2, "Memo Capitalisation");
  StringList capitalisation = MemoLines(lines, 2);
  lines.Expect(2, "Memo Comments");
  MemoLines(lines, 2);
  lines.Expect(0, "End File");
  if (!lines.AtEnd()) throw tGiveUp();

  // Unit indents and parms beyond the layout limit, alone or multiplied, are what the full load
  // reports: left to it.
  int64_t widestUnit = 0;
  for (const tSectionText& section : sections) {
    const int64_t unit = section.UnitIndent < 0 ? -int64_t{section.UnitIndent} : section.UnitIndent;
    if (unit > tSplitList::kLayoutLimit) throw tGiveUp();
    widestUnit = std::max(widestUnit, unit);
  }
  for (const tSectionText& section : sections)
    for (const tRuleText& rule : section.Rules) {
      const int64_t parm = rule.Parm < 0 ? -int64_t{rule.Parm} : rule.Parm;
      if (parm > tSplitList::kLayoutLimit || parm * widestUnit > tSplitList::kLayoutLimit) throw tGiveUp();
    }

  tRuleTableBuilder builder;
  for (const tSectionText& section : sections) {
    builder.AddSection(Widen(section.Name), section.UnitIndent);
    builder.SetRuleTypes(RuleTypes(section));
    builder.ReserveRules(section.Rules.size());
    for (const tRuleText& rule : section.Rules) {
      if (rule.Target >= static_cast<int>(sections.size())) throw tGiveUp();  // names no section
      const String target = rule.Target < 0 ? String() : Widen(sections[static_cast<size_t>(rule.Target)].Name);
      builder.AddRule(rule.Type, Widen(rule.Value), rule.Action, rule.Parm, rule.Stop, target, Widen(rule.ActionText),
                      Widen(rule.ParmText));
      builder.SetSourceLine(rule.SourceLine);
    }
  }
  builder.SetCapitalisation(std::move(capitalisation));
  builder.SetFileName(fileName);
  return builder.Finish();
}

}  // namespace

std::unique_ptr<tRuleTable> ReadRuleTable(std::string_view bytes, const String& fileName) {
  try {
    return Read(bytes, fileName);
  } catch (const tGiveUp&) {
    return nullptr;
  }
}
