#include "rules/RuleTableRead.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Strings.h"
#include "rules/RuleActions.h"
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
  size_t BytesLeft() const { return rest_.size(); }
  /// How many lines Next has answered: the line it answered last is LinesRead() - 1, from 0.
  int LinesRead() const { return read_; }

  std::string_view Next() { return NextFrom(0); }

  /// Next, for a line whose first `from` bytes are known to be printable ASCII.
  std::string_view NextFrom(size_t from) {
    if (rest_.empty()) throw tGiveUp();
    ++read_;
    size_t end = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time while they are all printable ASCII: compared as signed bytes, one
    // comparison finds both the control characters and the bytes beyond ASCII.
    for (; end + 16 <= rest_.size(); end += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rest_.data() + end));
      const auto other = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20))));
      if (other != 0) {
        end += static_cast<size_t>(std::countr_zero(other));
        break;
      }
    }
#else
    // Eight bytes at a time while they are all printable ASCII.
    for (uint64_t word = 0; end + 8 <= rest_.size(); end += 8) {
      std::memcpy(&word, rest_.data() + end, 8);
      if (((word - 0x2020202020202020ull) | word) & 0x8080808080808080ull) break;
    }
#endif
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

  /// The value of the next line, which must start with `head`: the indentation, the name and " =".
  template <size_t N>
  std::string_view ValueAfter(const char (&head)[N]) {
    // The head, printable ASCII, is compared before the line's end is looked for after it.
    constexpr size_t n = N - 1;
    if (rest_.size() < n || std::memcmp(rest_.data(), head, n) != 0) throw tGiveUp();
    return Trimmed(NextFrom(n).substr(n));
  }

  /// The line without its indentation of exactly `indent` spaces.
  static std::string_view Body(std::string_view line, int indent) {
    static constexpr std::string_view kSpaces = "                ";
    const auto n = static_cast<size_t>(indent);
    if (line.size() <= n || line[n] == ' ') throw tGiveUp();
    if (n <= kSpaces.size() ? line.substr(0, n) != kSpaces.substr(0, n)
                            : line.find_first_not_of(' ') != n)
      throw tGiveUp();
    return line.substr(n);
  }

  static std::string_view ValueOf(std::string_view line, int indent, std::string_view name) {
    std::string_view body = Body(line, indent);
    if (!body.starts_with(name) || !body.substr(name.size()).starts_with(" =")) throw tGiveUp();
    return Trimmed(body.substr(name.size() + 2));
  }

  /// A value after its " =": "=<" and "=>" are other operators; a comment ends the value.
  static std::string_view Trimmed(std::string_view body) {
    if (!body.empty() && body.front() != ' ') throw tGiveUp();
    size_t first = 0, last = body.size();
    while (first < last && body[first] == ' ') ++first;
    while (last > first && body[last - 1] == ' ') --last;
    body = body.substr(first, last - first);
    if (body.find("//") != std::string_view::npos) throw tGiveUp();
    return body;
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

// A text's length with its fourth, last and last but one letters, which tell an enumeration's
// identifiers ("et_Name_Or_Label", "ra_Space_Before") nearly all apart: a text is compared in
// full only with the identifiers of its key.
template <typename Text>
constexpr uint64_t Key(Text text) {
  const size_t n = text.size();
  if (n < 4) return n;
  const auto letter = [](auto c) { return static_cast<uint64_t>(static_cast<uint16_t>(c)); };
  return n | letter(text[3]) << 16 | letter(text[n - 1]) << 32 | letter(text[n - 2]) << 48;
}

// The identifiers of an enumeration with their keys, and spelt in ASCII to be compared at once.
template <size_t N>
struct tIdentifiers {
  static constexpr size_t kLongest = 40;
  std::array<StringView, N> Names;
  std::array<uint64_t, N> Keys;
  std::array<std::array<char, kLongest>, N> Ascii;
};

template <size_t N>
constexpr tIdentifiers<N> Identifiers(const char16_t* const (&names)[N]) {
  tIdentifiers<N> identifiers{};
  for (size_t i = 0; i < N; ++i) {
    const StringView name = names[i];
    identifiers.Names[i] = name;
    identifiers.Keys[i] = Key(name);
    // Either stops the build: the table would not hold the identifier.
    if (name.size() > tIdentifiers<N>::kLongest) throw "an identifier longer than kLongest";
    for (size_t k = 0; k < name.size(); ++k) {
      if (name[k] >= 0x80) throw "an identifier beyond ASCII";
      identifiers.Ascii[i][k] = static_cast<char>(name[k]);
    }
  }
  return identifiers;
}

constexpr auto kTypeIdentifiers = Identifiers(kExpressionTypeNames);
constexpr auto kActionIdentifiers = Identifiers(kRuleActionTypeNames);
constexpr auto kLinePositionIdentifiers = Identifiers(kLinePositionNames);
constexpr auto kSameLineIdentifiers = Identifiers(kSameLineNames);

// The slot of a key in an index of 2^bits slots.
constexpr size_t Slot(uint64_t key, int bits) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - bits)); }

// The identifiers of an enumeration by their keys: open addressing in a table at most a quarter
// full, each slot the ordinal plus one of the first identifier with that key, or 0 when free.
template <size_t N>
struct tKeyIndex {
  static constexpr int kBits = std::bit_width(4 * N - 1);
  std::array<uint8_t, size_t{1} << kBits> Slots{};
};

template <size_t N>
constexpr tKeyIndex<N> KeyIndex(const tIdentifiers<N>& identifiers) {
  static_assert(N < 255, "an ordinal and one must fit a slot");
  tKeyIndex<N> index{};
  constexpr size_t mask = (size_t{1} << tKeyIndex<N>::kBits) - 1;
  for (size_t i = 0; i < N; ++i) {
    size_t slot = Slot(identifiers.Keys[i], tKeyIndex<N>::kBits);
    while (index.Slots[slot] != 0 && identifiers.Keys[index.Slots[slot] - 1u] != identifiers.Keys[i])
      slot = (slot + 1) & mask;
    if (index.Slots[slot] == 0) index.Slots[slot] = static_cast<uint8_t>(i + 1);
  }
  return index;
}

// The ordinal of the identifier that text spells. Identifiers that share a key follow the first
// one with it in their enumeration's order.
template <size_t N>
int Ordinal(std::string_view text, const tIdentifiers<N>& identifiers, const tKeyIndex<N>& index) {
  if (text.size() > tIdentifiers<N>::kLongest) throw tGiveUp();
  const uint64_t key = Key(text);  // the length included
  constexpr size_t mask = (size_t{1} << tKeyIndex<N>::kBits) - 1;
  for (size_t slot = Slot(key, tKeyIndex<N>::kBits);; slot = (slot + 1) & mask) {
    const size_t first = index.Slots[slot];
    if (first == 0) throw tGiveUp();
    if (identifiers.Keys[first - 1] != key) continue;
    for (size_t i = first - 1; i < N; ++i)
      if (identifiers.Keys[i] == key && std::memcmp(text.data(), identifiers.Ascii[i].data(), text.size()) == 0)
        return static_cast<int>(i);
    throw tGiveUp();
  }
}

constexpr auto kTypeIndex = KeyIndex(kTypeIdentifiers);
constexpr auto kActionIndex = KeyIndex(kActionIdentifiers);
constexpr auto kLinePositionIndex = KeyIndex(kLinePositionIdentifiers);
constexpr auto kSameLineIndex = KeyIndex(kSameLineIdentifiers);

// Whether every backslash of a rule value is followed by "\", "*" or "?" (RuleValueEscapeProblems
// finds nothing).
template <typename Text>
bool EscapesWell(Text value) {
  for (size_t i = value.find('\\'); i != Text::npos; i = value.find('\\', i + 2))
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

// The lines a rule may have after "Stop if successful", each written only when set, in the
// writer's order: the section reference, then the second edition's fields.
enum tOptionalField : uint8_t {
  of_Rule_Block,
  of_Previous_Type,
  of_Previous_Value,
  of_Next_Type,
  of_Next_Value,
  of_Line_Position,
  of_Same_Line,
  of_Dispatch_Again,
  of_Before_Comments,
};
constexpr std::string_view kOptionalFieldNames[] = {"Rule Block", "Previous Type",  "Previous Value",
                                                    "Next Type",  "Next Value",     "Line Position",
                                                    "Same Line",  "Dispatch Again", "Before Comments"};
constexpr size_t kOptionalFieldCount = std::size(kOptionalFieldNames);

// The optional lines of a rule as given, while the rule is read.
struct tOptionalText {
  std::string_view Given[kOptionalFieldCount];  // the values given; empty for a field not given
  // The lines of the conditions given (Previous Type to Same Line) as they stand in the file,
  // from the first one's name to the last one's end; empty when none is given.
  std::string_view ConditionLines;
};

// A rule as read, kept small (a style has thousands) until the table is built: the optional
// lines are worked out as soon as they are read.
struct tRuleText {
  int Type;
  std::string_view Value;
  int Action;
  int Parm;
  std::string_view ParmText;
  bool Stop;
  int Target;      // the section referred to; -1 for none
  int SourceLine;  // the line of the rule's "Object Item" header, from 0
  // The second edition's fields (tRuleConditions), the value lists and the trace text shared
  // with the rules that write the same ones; no text when no condition is given.
  int PreviousType;
  int NextType;
  int LinePosition;
  int SameLine;
  bool DispatchAgain;
  bool BeforeComments;
  const tPatternList* PreviousValues;  // none for no condition
  const tPatternList* NextValues;
  StringView ConditionsText;
};


// "Item( n )": a reference to section n, as the writer gives it.
int SectionReference(std::string_view reference) {
  if (!reference.starts_with("Item( ") || !reference.ends_with(" )")) throw tGiveUp();
  const int item = Integer(reference.substr(6, reference.size() - 8));
  if (item < 0) throw tGiveUp();
  return item;
}

tRuleText ReadRule(tLines& lines) {
  tRuleText rule{};
  rule.Type = Ordinal(lines.ValueAfter("          Rule Type ="), kTypeIdentifiers, kTypeIndex);
  rule.Value = lines.ValueAfter("          Rule Value =");
  if (!EscapesWell(rule.Value)) throw tGiveUp();
  rule.Action = Ordinal(lines.ValueAfter("          Rule Action ="), kActionIdentifiers, kActionIndex);
  rule.ParmText = lines.ValueAfter("          Rule Action Parm =");
  rule.Parm = Integer(rule.ParmText);
  rule.Stop = Boolean(lines.ValueAfter("          Stop if successful ="));
  rule.Target = -1;
  return rule;
}

// The rule's optional lines, each at most once and in the writer's order, up to the rule's end.
// A field is written only with a value, so an empty one is none the writer wrote.
void ReadRuleEnd(tLines& lines, tRuleText& rule, tOptionalText& optional) {
  size_t next = 0;  // the first field that may still come
  for (;;) {
    const std::string_view line = lines.Next();
    if (line == "        End Object") break;
    const std::string_view body = tLines::Body(line, 10);
    size_t field = next;
    while (field < kOptionalFieldCount &&
           !(body.front() == kOptionalFieldNames[field].front() && body.starts_with(kOptionalFieldNames[field]) &&
             body.substr(kOptionalFieldNames[field].size()).starts_with(" =")))
      ++field;
    if (field == kOptionalFieldCount) throw tGiveUp();
    const std::string_view value = tLines::ValueOf(line, 10, kOptionalFieldNames[field]);
    if (value.empty()) throw tGiveUp();
    optional.Given[field] = value;
    if (field >= of_Previous_Type && field <= of_Same_Line) {
      const char* from = optional.ConditionLines.empty() ? body.data() : optional.ConditionLines.data();
      optional.ConditionLines = std::string_view(from, static_cast<size_t>(body.data() + body.size() - from));
    }
    next = field + 1;
  }
  if (!optional.Given[of_Rule_Block].empty()) rule.Target = SectionReference(optional.Given[of_Rule_Block]);
}

// A neighbour's token type as the writer sets it: a text token (another is a warning; et_None
// is never written).
int NeighbourType(std::string_view text) {
  if (text.empty()) return 0;
  const int type = Ordinal(text, kTypeIdentifiers, kTypeIndex);
  if (!IsTextTokenType(type)) throw tGiveUp();
  return type;
}

// A line position or a same-line condition as the writer sets it (never the first enumerator).
template <size_t N>
int SetOrdinal(std::string_view text, const tIdentifiers<N>& names, const tKeyIndex<N>& index) {
  if (text.empty()) return 0;
  const int ordinal = Ordinal(text, names, index);
  if (ordinal == 0) throw tGiveUp();
  return ordinal;
}

// A flag as the writer sets it: TRUE, as FALSE is never written.
bool SetFlag(std::string_view text) {
  if (text.empty()) return false;
  if (text != "TRUE") throw tGiveUp();
  return true;
}

// The hash of a short text from its length and its first and last eight bytes: the value lists
// of a style differ there, and equal hashes are told apart by comparing the texts.
struct tShortTextHash {
  size_t operator()(std::string_view text) const {
    const size_t n = text.size();
    uint64_t first = 0, last = 0;
    if (n >= 8) {
      std::memcpy(&first, text.data(), 8);
      std::memcpy(&last, text.data() + n - 8, 8);
    } else {
      std::memcpy(&first, text.data(), n);
    }
    uint64_t h = (first ^ (last * 0x9E3779B97F4A7C15ull) ^ n) * 0xFF51AFD7ED558CCDull;
    return static_cast<size_t>(h ^ (h >> 33));
  }
};

// The conditions of a rule that its trace text is made of: each is one text, as the value lists
// are kept one for each text.
struct tConditionKey {
  int PreviousType, NextType, LinePosition, SameLine;
  const tPatternList* PreviousValues;
  const tPatternList* NextValues;
  bool operator==(const tConditionKey&) const = default;
};
struct tConditionKeyHash {
  size_t operator()(const tConditionKey& key) const {
    uint64_t h = static_cast<uint64_t>(key.PreviousType) | static_cast<uint64_t>(key.NextType) << 16 |
                 static_cast<uint64_t>(key.LinePosition) << 32 | static_cast<uint64_t>(key.SameLine) << 48;
    h ^= reinterpret_cast<uintptr_t>(key.PreviousValues) * 0x9E3779B97F4A7C15ull;
    h ^= reinterpret_cast<uintptr_t>(key.NextValues) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h ^ (h >> 31));
  }
};

// The conditions of a file by their text, each worked out once: a style's rules write a few
// value lists ("not : , = := ( . [ ^") and a few sets of conditions many times over. The table
// holds each list and each trace text once, and the rules share them.
class tConditionCache {
 public:
  explicit tConditionCache(tRuleTableBuilder& builder) : builder_(builder) {}

  /// The list that text stands for; none for an empty text. Gives up when a pattern escapes
  /// badly (the full load checks each one).
  const tPatternList* Of(std::string_view text) {
    if (text.empty()) return nullptr;
    const auto [known, fresh] = lists_.try_emplace(text, nullptr);
    if (fresh) {
      const String wide = Widen(text);
      bool negated = false;
      for (StringView pattern : tPatternList::Alternatives(wide, negated))
        if (!EscapesWell(pattern)) throw tGiveUp();
      known->second = builder_.KeepList(tPatternList(wide));
    }
    return known->second;
  }

  /// The trace text of a rule's conditions: ", if NAME = VALUE; NAME = VALUE" for those given,
  /// which key stands for.
  StringView Text(const tConditionKey& key, const tOptionalText& optional) {
    const auto [known, fresh] = texts_.try_emplace(key);
    if (fresh) {
      String text;
      for (size_t field = of_Previous_Type; field <= of_Same_Line; ++field) {
        const std::string_view value = optional.Given[field];
        if (value.empty()) continue;
        text += text.empty() ? u", if " : u"; ";
        text.append(kOptionalFieldNames[field].begin(), kOptionalFieldNames[field].end());
        text += u" = ";
        text.append(value.begin(), value.end());
      }
      known->second = builder_.KeepText(text);
    }
    return known->second;
  }

 private:
  tRuleTableBuilder& builder_;
  std::unordered_map<std::string_view, const tPatternList*, tShortTextHash> lists_;
  std::unordered_map<tConditionKey, StringView, tConditionKeyHash> texts_;
};

// The rule's second-edition fields. Gives up on what the full load reports of them and of the
// actions: names of no enumerator, conditions that never hold, malformed escapes, a section
// action without its section, flags that do nothing on the rule's action, a ra_Case form it does
// not know.
void SecondEdition(tRuleText& rule, const tOptionalText& optional, tConditionCache& cache) {
  const std::string_view(&given)[kOptionalFieldCount] = optional.Given;
  rule.PreviousType = NeighbourType(given[of_Previous_Type]);
  rule.NextType = NeighbourType(given[of_Next_Type]);
  rule.PreviousValues = cache.Of(given[of_Previous_Value]);
  rule.NextValues = cache.Of(given[of_Next_Value]);
  rule.LinePosition = SetOrdinal(given[of_Line_Position], kLinePositionIdentifiers, kLinePositionIndex);
  rule.SameLine = SetOrdinal(given[of_Same_Line], kSameLineIdentifiers, kSameLineIndex);
  if ((rule.Action == ra_Exit_While_Section || rule.Action == ra_Exit_Through_Section) && rule.Target < 0)
    throw tGiveUp();
  rule.DispatchAgain = SetFlag(given[of_Dispatch_Again]);
  if (rule.DispatchAgain && !IsSectionAction(rule.Action)) throw tGiveUp();
  rule.BeforeComments = SetFlag(given[of_Before_Comments]);
  if (rule.BeforeComments && !PutsMarkerBefore(rule.Action)) throw tGiveUp();
  if (rule.Action == ra_Case && (rule.Parm < 0 || rule.Parm > 3)) throw tGiveUp();
  const tConditionKey key{rule.PreviousType, rule.NextType, rule.LinePosition, rule.SameLine, rule.PreviousValues,
                          rule.NextValues};
  const bool any = key.PreviousType != 0 || key.NextType != 0 || (key.PreviousValues && !key.PreviousValues->Empty()) ||
                   (key.NextValues && !key.NextValues->Empty()) || key.LinePosition != 0 || key.SameLine != 0;
  rule.ConditionsText = any ? cache.Text(key, optional) : StringView();
}

// The rule's second-edition fields for the table, with the trace text of its conditions.
tRuleConditions Conditions(const tRuleText& rule) {
  return {.PreviousType = rule.PreviousType,
          .NextType = rule.NextType,
          .PreviousValues = rule.PreviousValues,
          .NextValues = rule.NextValues,
          .LinePosition = rule.LinePosition,
          .SameLine = rule.SameLine,
          .DispatchAgain = rule.DispatchAgain,
          .BeforeComments = rule.BeforeComments,
          .Text = rule.ConditionsText};
}

// The rule's fields for the table: its texts kept by the table, the action as written being its
// name (anything else gave up).
void AddRule(tRuleTableBuilder& builder, const tRuleText& rule) {
  builder.AddRule(rule.Type, builder.KeepAscii(rule.Value), rule.Action, rule.Parm, rule.Stop, StringView(),
                  kActionIdentifiers.Names[static_cast<size_t>(rule.Action)], builder.KeepAscii(rule.ParmText));
  if (rule.Target >= 0) builder.SetTargetItem(rule.Target);
  builder.SetSourceLine(rule.SourceLine);
  builder.SetConditions(Conditions(rule));
}

// What the checks after the rules are read need: the sections taken in, the widest unit indent
// and parm, the highest section a rule refers to.
struct tReadSummary {
  std::vector<std::array<int, 2>> TakenIn;  // each section's "Include Section" and "Then Section"; -1 for none
  int64_t WidestUnit = 0;
  int64_t WidestParm = 0;
  int HighestTarget = -1;
};

// The sections and their rules, added to the table as they are read.
tReadSummary ReadSections(tLines& lines, tConditionCache& cache, tRuleTableBuilder& builder) {
  tReadSummary summary;
  lines.Expect(2, "ObjectArray Rule Blocks");
  ReadItems(lines, 4, [&](int) {
    const std::string_view name = lines.ValueAfter("      Name =");
    const int unitIndent = Integer(lines.ValueAfter("      Unit Indent ="));
    summary.WidestUnit = std::max(summary.WidestUnit, unitIndent < 0 ? -int64_t{unitIndent} : int64_t{unitIndent});
    builder.AddSection(Widen(name), unitIndent);
    std::array<int, 2>& takenIn = summary.TakenIn.emplace_back(std::array<int, 2>{-1, -1});
    // "Include Section" and "Then Section" are written only when set, in this order.
    std::string_view line = lines.Next();
    if (line.starts_with("      Include Section =")) {
      takenIn[0] = SectionReference(tLines::ValueOf(line, 6, "Include Section"));
      line = lines.Next();
    }
    if (line.starts_with("      Then Section =")) {
      takenIn[1] = SectionReference(tLines::ValueOf(line, 6, "Then Section"));
      line = lines.Next();
    }
    builder.SetInclude(takenIn[0]);
    builder.SetThen(takenIn[1]);
    if (line != "      ObjectArray Rules") throw tGiveUp();
    // The rules' "End Object" is read by ReadRuleEnd, as the "Rule Block" line is optional.
    const int max = Integer(lines.ValueAfter("        Max ="));
    if (max < -1) throw tGiveUp();
    // Room for the rules the rest of the file can hold: a rule takes more than 64 bytes.
    builder.ReserveRules(std::min(static_cast<size_t>(max + 1), lines.BytesLeft() / 64));
    // The token types the section records: those of its rules, but et_None.
    uint16_t types = 0;
    for (int i = 0; i <= max; ++i) {
      ExpectItem(lines, 8, i);
      const int header = lines.LinesRead() - 1;
      tRuleText rule = ReadRule(lines);
      rule.SourceLine = header;
      tOptionalText optional;
      ReadRuleEnd(lines, rule, optional);
      SecondEdition(rule, optional, cache);
      if (rule.Type > 0 && rule.Type < 16) types = static_cast<uint16_t>(types | 1u << rule.Type);
      summary.WidestParm = std::max(summary.WidestParm, rule.Parm < 0 ? -int64_t{rule.Parm} : int64_t{rule.Parm});
      summary.HighestTarget = std::max(summary.HighestTarget, rule.Target);
      AddRule(builder, rule);
    }
    builder.SetRuleTypes(types);
    lines.Expect(6, "End ObjectArray");
  });
  lines.Expect(2, "End ObjectArray");
  if (summary.TakenIn.empty()) throw tGiveUp();
  return summary;
}

std::unique_ptr<tRuleTable> Read(std::string_view bytes, const String& fileName) {
  tLines lines(bytes);
  lines.Expect(0, "File Beautifier File");
  tRuleTableBuilder builder;
  tConditionCache cache(builder);
  const tReadSummary summary = ReadSections(lines, cache, builder);
  lines.Expect(2, "Memo Capitalisation");
  StringList capitalisation = MemoLines(lines, 2);
  lines.Expect(2, "Memo Comments");
  MemoLines(lines, 2);
  // "Rule Language" is written only for the second edition.
  std::string_view line = lines.Next();
  const bool secondEdition = line != "End File";
  if (secondEdition) {
    if (tLines::ValueOf(line, 2, "Rule Language") != "2") throw tGiveUp();
    lines.Expect(0, "End File");
  }
  if (!lines.AtEnd()) throw tGiveUp();

  // Unit indents and parms beyond the layout limit, alone or multiplied, are what the full load
  // reports: left to it.
  if (summary.WidestUnit > tSplitList::kLayoutLimit || summary.WidestParm > tSplitList::kLayoutLimit ||
      summary.WidestParm * summary.WidestUnit > tSplitList::kLayoutLimit)
    throw tGiveUp();

  // A rule that refers to a section that does not exist, a section taken in that does not exist,
  // or a way through "Include Section" and "Then Section" that comes back, is what the full load
  // reports.
  const std::vector<std::array<int, 2>>& takenIn = summary.TakenIn;
  if (summary.HighestTarget >= static_cast<int>(takenIn.size())) throw tGiveUp();
  std::vector<char> state(takenIn.size(), 0);  // 0 not met, 1 on the way, 2 done
  auto walk = [&](auto& self, size_t s) -> void {
    state[s] = 1;
    for (const int k : takenIn[s]) {
      if (k < 0) continue;
      if (static_cast<size_t>(k) >= takenIn.size() || state[static_cast<size_t>(k)] == 1) throw tGiveUp();
      if (state[static_cast<size_t>(k)] == 0) self(self, static_cast<size_t>(k));
    }
    state[s] = 2;
  };
  for (size_t s = 0; s < takenIn.size(); ++s)
    if (state[s] == 0) walk(walk, s);

  builder.SetCapitalisation(std::move(capitalisation));
  builder.SetFileName(fileName);
  builder.SetSecondEdition(secondEdition);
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
