// The quick reader of the command line (rules/RuleTableRead.h) against the full load: on every
// rule file of the project and on edited rule texts, it either gives up or gives the very table
// that the full load gives, field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/Error.h"
#include "platform/TextFile.h"
#include "rules/RuleFileCheck.h"
#include "rules/RuleTable.h"
#include "rules/RuleTableRead.h"
#include "rules/UnitFile.h"
#include "tests/TempFolder.h"
#include "tests/rules/RuleText.h"

namespace {

namespace fs = std::filesystem;

// A getter's value, or the message of the error it throws.
template <typename Get>
std::string Outcome(Get get) {
  // Getters such as GetParm may throw on a malformed value, so each outcome is turned into text.
  // Two outcomes are equal only for the same value or the same message.
  try {
    return std::to_string(get());
  } catch (const TalvexError& e) {
    return "error: " + ToUtf8(e.Message());
  }
}

// Sections of two tables are compared by index, since their addresses differ. A null pointer, or a
// section not in this table, gives -1, so two absent references compare equal.
int IndexOf(const tRuleTable& table, const tTableSection* section) {
  for (int s = 0; s < table.SectionCount(); ++s)
    if (&table.GetSection(s) == section) return s;
  return -1;
}

// A list of rule entries as (position in the effective list, section written in, position
// there); each rule must be the one its section holds at its position.
std::vector<std::array<int, 3>> Positions(const std::vector<tRuleEntry>& entries, const tRuleTable& table) {
  // Each entry becomes {position in the effective list, index of the section it was written in,
  // position there}. Lists from two tables can then be compared by place rather than by address.
  std::vector<std::array<int, 3>> positions;
  for (const auto& [rule, position] : entries) {
    // Position() counts from 1, so the rule must be the one its section holds at Position() - 1.
    EXPECT_EQ(rule, &rule->Section().GetRule(rule->Position() - 1));
    positions.push_back({position, IndexOf(table, &rule->Section()), rule->Position()});
  }
  return positions;
}

// Two value conditions: alike when set or not, negated or not, and holding for the same texts.
void ExpectSamePatterns(const tPatternList& quick, const tPatternList& full, const std::string& where) {
  SCOPED_TRACE(where);
  // Each condition is first compared on whether it is set, whether it is negated and whether it
  // holds for no text. It is then compared on each probe text below.
  EXPECT_EQ(quick.Empty(), full.Empty());
  EXPECT_EQ(quick.Negated(), full.Negated());
  EXPECT_EQ(quick.HoldsForNone(), full.HoldsForNone());
  // The probes cover brackets, an assignment symbol, words in both cases, a lone star, a backslash
  // and a minus sign. Two conditions must agree on every one.
  for (const StringView text : {u")", u"]", u"(", u":=", u"then", u"ELSE", u"begin", u"x", u"*", u"a\\b", u"-"})
    EXPECT_EQ(quick.Holds(text), full.Holds(text)) << ToUtf8(String(text));
}

void ExpectSameRule(const tTableRule& quick, const tTableRule& full, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(quick.GetRuleType(), full.GetRuleType());
  EXPECT_EQ(ToUtf8(quick.GetRuleValue()), ToUtf8(full.GetRuleValue()));
  EXPECT_EQ(quick.GetAction(), full.GetAction());
  // A parm that throws on one side must throw the same message on the other.
  EXPECT_EQ(Outcome([&] { return quick.GetParm(); }), Outcome([&] { return full.GetParm(); }));
  EXPECT_EQ(quick.GetStop(), full.GetStop());
  EXPECT_EQ(ToUtf8(quick.GetSectionName()), ToUtf8(full.GetSectionName()));
  EXPECT_EQ(ToUtf8(quick.ActionText()), ToUtf8(full.ActionText()));
  EXPECT_EQ(ToUtf8(quick.ParmText()), ToUtf8(full.ParmText()));
  String upperQuick, upperFull;
  // IsWord answers whether the pattern is a plain word and fills in its upper-case form. Both the
  // answer and the form must agree.
  EXPECT_EQ(quick.Pattern().IsWord(upperQuick), full.Pattern().IsWord(upperFull));
  EXPECT_EQ(ToUtf8(upperQuick), ToUtf8(upperFull));
  // The second edition's conditions and flags, and where the rule stands in its file.
  EXPECT_EQ(quick.HasConditions(), full.HasConditions());
  EXPECT_EQ(quick.PreviousTypeWanted(), full.PreviousTypeWanted());
  EXPECT_EQ(quick.NextTypeWanted(), full.NextTypeWanted());
  ExpectSamePatterns(quick.PreviousValues(), full.PreviousValues(), "previous value");
  ExpectSamePatterns(quick.NextValues(), full.NextValues(), "next value");
  EXPECT_EQ(quick.GetLinePosition(), full.GetLinePosition());
  EXPECT_EQ(quick.GetSameLine(), full.GetSameLine());
  EXPECT_EQ(quick.GetDispatchAgain(), full.GetDispatchAgain());
  EXPECT_EQ(quick.GetBeforeComments(), full.GetBeforeComments());
  EXPECT_EQ(ToUtf8(quick.ConditionsText()), ToUtf8(full.ConditionsText()));
  EXPECT_EQ(quick.SourceLine(), full.SourceLine());
  EXPECT_EQ(quick.Position(), full.Position());
}

// Tables are compared field by field: sections by index, rules in order, and each rule's target by
// section index. For every type slot, the lists the driver takes rules from are compared too.
void ExpectSameTable(const tRuleTable& quick, const tRuleTable& full) {
  ASSERT_EQ(quick.SectionCount(), full.SectionCount());
  for (int s = 0; s < full.SectionCount(); ++s) {
    const tTableSection& q = quick.GetSection(s);
    const tTableSection& f = full.GetSection(s);
    const std::string where = "section " + std::to_string(s) + " \"" + ToUtf8(f.GetName()) + "\"";
    SCOPED_TRACE(where);
    EXPECT_EQ(ToUtf8(q.GetName()), ToUtf8(f.GetName()));
    // A section's effective indent can throw, so both outcomes are compared as text.
    EXPECT_EQ(Outcome([&] { return q.EffectiveUnitIndent(); }), Outcome([&] { return f.EffectiveUnitIndent(); }));
    EXPECT_EQ(q.RuleTypes(), f.RuleTypes());
    // Included and Then are compared by the index of the section they point at, -1 when absent.
    EXPECT_EQ(IndexOf(quick, q.Included()), IndexOf(full, f.Included()));
    EXPECT_EQ(IndexOf(quick, q.Then()), IndexOf(full, f.Then()));
    ASSERT_EQ(q.RuleCount(), f.RuleCount());
    for (int r = 0; r < f.RuleCount(); ++r) {
      ExpectSameRule(q.GetRule(r), f.GetRule(r), "rule " + std::to_string(r + 1));
      EXPECT_EQ(IndexOf(quick, q.GetRule(r).Target()), IndexOf(full, f.GetRule(r).Target())) << "rule " << r + 1;
    }
    // For each type slot, a section gives three lists: all rules of the type, those matched by a
    // pattern, and those filed by word.
    for (int type = 0; type < kRuleTypeSlots; ++type) {
      SCOPED_TRACE("type " + std::to_string(type));
      const tTypeRules& qt = q.ByType(type);
      const tTypeRules& ft = f.ByType(type);
      EXPECT_EQ(Positions(qt.all, quick), Positions(ft.all, full));
      EXPECT_EQ(Positions(qt.patterns, quick), Positions(ft.patterns, full));
      // The maps must have the same size, so finding each of the full table's words in the quick
      // one also rules out extra words.
      ASSERT_EQ(qt.words.size(), ft.words.size());
      for (const auto& [word, entries] : ft.words) {
        const auto found = qt.words.find(word);
        ASSERT_NE(found, qt.words.end()) << ToUtf8(word);
        EXPECT_EQ(Positions(found->second, quick), Positions(entries, full)) << ToUtf8(word);
      }
    }
  }
  EXPECT_EQ(quick.Capitalisation(), full.Capitalisation());
  EXPECT_EQ(quick.SecondEdition(), full.SecondEdition());
  EXPECT_EQ(ToUtf8(quick.FileName()), ToUtf8(full.FileName()));
  // The section stack finds sections by name in the table: the same ones.
  for (int s = 0; s < full.SectionCount(); ++s) {
    const tTableSection* q = quick.FindSection(full.GetSection(s).GetName());
    const tTableSection* f = full.FindSection(full.GetSection(s).GetName());
    ASSERT_NE(q, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(IndexOf(quick, q), IndexOf(full, f));
  }
}

// Reads the file both ways. Answers whether the quick reader took it; when it did, the full load
// must have found no problem at all and given the same table.
bool CompareWithFullLoad(const fs::path& file) {
  SCOPED_TRACE(file.string());
  const std::unique_ptr<tRuleTable> quick =
      ReadRuleTable(textfile::ReadBytes(FromUtf8(file.string())), FromUtf8(file.string()));
  // A null table means the quick reader gave up; the answer is then "not taken", and nothing else
  // is checked.
  if (!quick) return false;
  const tRuleFileLoad full = LoadRuleFile(FromUtf8(file.string()));
  EXPECT_TRUE(full.Loaded());
  // Any problem the full load reports fails the test, since the quick reader must take only files
  // with none.
  for (const tRuleFileProblem& problem : full.Problems)
    ADD_FAILURE() << "the full load reports line " << problem.Line << ": " << ToUtf8(problem.Message);
  // The full load's rule set is turned into a table, so both sides are compared as the same type.
  ExpectSameTable(*quick, tRuleTable(*full.RuleSet));
  return true;
}

// The text is written byte for byte to a file, since both readers take a path.
bool CompareText(const std::string& text) {
  TempFolder dir;
  dir.Write("rules.tvx", text);
  return CompareWithFullLoad(dir.File("rules.tvx"));
}

// Whether a rule set uses anything of the second edition of the rule language: the rule set's
// language, a condition, a flag or an action of that edition.
bool UsesSecondEdition(const tBeautifierFile& ruleSet) {
  // Rule Language = 2 sets SecondEdition. Without it, a single rule with a condition, either flag
  // or a later action is enough.
  if (ruleSet.SecondEdition()) return true;
  for (int s = 0; s < ruleSet.RuleBlocks->SectionCount(); ++s) {
    const tBeautifierRuleList& rules = *ruleSet.GetSection(s).Rules;
    for (int r = 0; r < rules.RuleCount(); ++r) {
      const tBeautifierRule& rule = rules.GetRule(r);
      // The action is masked to its low 7 bits. Every action from ra_Exit_While_Section onward in
      // the enumeration belongs to the second edition.
      if (rule.HasConditions() || rule.GetDispatchAgain() || rule.GetBeforeComments() ||
          (rule.GetAction() & 0x7F) >= ra_Exit_While_Section)
        return true;
    }
  }
  return false;
}

TEST(QuickRuleTable, EveryRuleFileOfTheProjectGivesTheFullLoadsTable) {
  // The search starts three folders above the test data folder, in the rules, tests and bench
  // folders. Every .tvx file found there is checked.
  const fs::path root = fs::path(TALVEX_TEST_DATA) / ".." / ".." / "..";
  std::vector<fs::path> files;
  for (const char* folder : {"rules", "tests", "bench"})
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
      if (entry.is_regular_file() && entry.path().extension() == ".tvx") files.push_back(entry.path());
  // With no file found, the loop below would prove nothing.
  ASSERT_FALSE(files.empty());
  bool sawDefaultStyle = false;
  bool sawSecondEdition = false;
  for (const fs::path& file : files) {
    // Every rule file of the project is saved by the writer and loads; the quick reader takes
    // each one that loads without a problem, of either edition.
    const tRuleFileLoad full = LoadRuleFile(FromUtf8(file.string()));
    ASSERT_TRUE(full.Loaded()) << file;
    const bool clean = full.Problems.empty();
    // A file is taken exactly when the full load finds no problem; the message says which way it
    // differs.
    EXPECT_EQ(CompareWithFullLoad(file), clean) << file << (clean ? " is not" : " is") << " taken by the quick reader";
    if (file.filename() == "TalvexBeautifier.tvx") {
      sawDefaultStyle = true;
      // The default style must load without a problem, so the quick reader must take it.
      EXPECT_TRUE(clean) << file;
    }
    // At least one clean file must use the second edition, so that edition's quick reading is
    // exercised on real files.
    sawSecondEdition |= clean && UsesSecondEdition(*full.RuleSet);
  }
  EXPECT_TRUE(sawDefaultStyle);
  EXPECT_TRUE(sawSecondEdition);
}

// A section's rules by type are worked out when a run first asks for them, and runs on several
// threads share one table: threads that ask at once, each for every section and type, all get
// the lists a table asked by one thread gives.
TEST(QuickRuleTable, ThreadsThatAskForASectionsRulesAtOnceGetTheSameLists) {
  const fs::path file = fs::path(TALVEX_TEST_DATA) / ".." / ".." / ".." / "rules" / "default" / "TalvexBeautifier.tvx";
  const std::string bytes = textfile::ReadBytes(FromUtf8(file.string()));
  // Two tables are read from the same bytes. The threads share the first; the second is asked only
  // by this thread and serves as the reference.
  const std::unique_ptr<tRuleTable> shared = ReadRuleTable(bytes);
  const std::unique_ptr<tRuleTable> alone = ReadRuleTable(bytes);
  ASSERT_NE(shared, nullptr);
  ASSERT_NE(alone, nullptr);
  using tSeen = std::vector<std::vector<std::array<int, 3>>>;
  // walk asks each section for each type's rules, which makes the table work the lists out. It
  // records every entry of all and patterns, with its section, and the size of the word map.
  const auto walk = [](const tRuleTable& table) {
    tSeen seen;
    for (int s = 0; s < table.SectionCount(); ++s)
      for (int type = 0; type < kRuleTypeSlots; ++type) {
        const tTypeRules& rules = table.GetSection(s).ByType(type);
        for (const auto* list : {&rules.all, &rules.patterns}) {
          std::vector<std::array<int, 3>>& entries = seen.emplace_back();
          for (const auto& [rule, position] : *list) entries.push_back({position, rule->Position(), s});
        }
        // Word lists are recorded only by count here; ExpectSameTable below compares them in full.
        seen.push_back({{static_cast<int>(rules.words.size()), 0, s}});
      }
    return seen;
  };
  constexpr int kThreads = 4;
  std::vector<tSeen> seen(kThreads);
  std::vector<std::thread> threads;
  // Each thread writes only its own slot of seen. All threads ask the same untouched table, so
  // their first requests for a section can coincide.
  for (int t = 0; t < kThreads; ++t) threads.emplace_back([&, t] { seen[static_cast<size_t>(t)] = walk(*shared); });
  for (std::thread& thread : threads) thread.join();
  // The reference is walked after the threads have finished, on a table no other thread touched.
  const tSeen expected = walk(*alone);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(seen[static_cast<size_t>(t)], expected) << "thread " << t;
  // The shared table, with its lists worked out by several threads, must also match the lone one
  // field by field.
  ExpectSameTable(*shared, *alone);
}

// A table holds its rules' texts, value lists and patterns itself, once for the rules that share
// them: read quickly from bytes that are then overwritten and freed, or built from a rule set
// that is then freed, every rule still reads as the file writes it.
TEST(QuickRuleTable, TheTableKeepsWhatItReadsWhenItsSourceIsGone) {
  // Two files are used: the second edition's test file and the project's default style, reached
  // from the test data folder.
  for (const std::string name : {"second-edition.tvx", "../../../rules/default/TalvexBeautifier.tvx"}) {
    SCOPED_TRACE(name);
    const String path = FromUtf8(std::string(TALVEX_TEST_DATA) + "/" + name);
    auto bytes = std::make_unique<std::string>(textfile::ReadBytes(path));
    const std::unique_ptr<tRuleTable> quick = ReadRuleTable(*bytes, path);
    ASSERT_NE(quick, nullptr);
    // The bytes are overwritten with blanks before being freed. Any text the table still read from
    // them would then show as blanks, not as the file.
    std::fill(bytes->begin(), bytes->end(), ' ');
    bytes.reset();
    auto load = std::make_unique<tRuleFileLoad>(LoadRuleFile(path));
    ASSERT_TRUE(load->Loaded());
    // This table is built from a loaded rule set, which is freed right after.
    const tRuleTable copied(*load->RuleSet);
    load.reset();
    // A fresh full load serves as the reference for both tables.
    const tRuleFileLoad full = LoadRuleFile(path);
    ExpectSameTable(*quick, tRuleTable(*full.RuleSet));
    ExpectSameTable(copied, tRuleTable(*full.RuleSet));
  }
}

// The second edition's rule file of the tests: the table read quickly and the one built from the
// full load carry what the second edition's driver reads.
TEST(QuickRuleTable, ReadsTheSecondEdition) {
  const std::string path = std::string(TALVEX_TEST_DATA) + "/second-edition.tvx";
  const std::unique_ptr<tRuleTable> quick = ReadRuleTable(textfile::ReadBytes(FromUtf8(path)), FromUtf8(path));
  ASSERT_NE(quick, nullptr);
  const tRuleFileLoad full = LoadRuleFile(FromUtf8(path));
  ASSERT_TRUE(full.Loaded());
  const tRuleTable copied(*full.RuleSet);
  ExpectSameTable(*quick, copied);
  const tBeautifierRuleList& rules = *full.RuleSet->GlobalSection().Rules;
  // The same checks run on the quick table and on the one built from the full load.
  for (const tRuleTable* table : {static_cast<const tRuleTable*>(quick.get()), &copied}) {
    SCOPED_TRACE(table == quick.get() ? "read quickly" : "copied from the full load");
    EXPECT_TRUE(table->SecondEdition());
    // The table keeps the file name it was read under.
    EXPECT_EQ(ToUtf8(table->FileName()), path);
    ASSERT_EQ(table->GlobalSection().RuleCount(), rules.RuleCount());
    for (int r = 0; r < rules.RuleCount(); ++r) {
      SCOPED_TRACE("rule " + std::to_string(r + 1));
      const tBeautifierRule& rule = rules.GetRule(r);
      const tTableRule& copy = table->GlobalSection().GetRule(r);
      EXPECT_EQ(copy.GetAction(), rule.GetAction());
      EXPECT_EQ(copy.HasConditions(), rule.HasConditions());
      EXPECT_EQ(copy.PreviousTypeWanted(), rule.PreviousTypeWanted());
      EXPECT_EQ(copy.NextTypeWanted(), rule.NextTypeWanted());
      EXPECT_EQ(copy.PreviousValues().Empty(), rule.PreviousValues().Empty());
      EXPECT_EQ(copy.PreviousValues().Negated(), rule.PreviousValues().Negated());
      EXPECT_EQ(copy.NextValues().Empty(), rule.NextValues().Empty());
      EXPECT_EQ(copy.NextValues().Negated(), rule.NextValues().Negated());
      EXPECT_EQ(copy.GetLinePosition(), rule.GetLinePosition());
      EXPECT_EQ(copy.GetSameLine(), rule.GetSameLine());
      EXPECT_EQ(copy.GetDispatchAgain(), rule.GetDispatchAgain());
      EXPECT_EQ(copy.GetBeforeComments(), rule.GetBeforeComments());
      EXPECT_EQ(copy.SourceLine(), rule.SourceLine());
      EXPECT_EQ(ToUtf8(copy.GetSectionName()), ToUtf8(rule.GetSectionName()));
    }
    // The first rule has every condition; the second is a section action with both flags.
    const tTableRule& first = table->GlobalSection().GetRule(0);
    EXPECT_TRUE(first.HasConditions());
    // The text lists each set condition as field = value, separated by "; ", with value lists and
    // enumerators written as in the file.
    EXPECT_EQ(ToUtf8(first.ConditionsText()),
              ", if Previous Type = et_Maths_Symbol; Previous Value = not ) ]; Next Type = et_Name_Or_Label; "
              "Next Value = *; Line Position = lp_Not_Last; Same Line = sl_Both");
    const tTableRule& second = table->GlobalSection().GetRule(1);
    EXPECT_TRUE(second.GetDispatchAgain());
    EXPECT_TRUE(second.GetBeforeComments());
    // Rule 2's section reference points at Block, section 1 of the table.
    EXPECT_EQ(second.Target(), &table->GetSection(1));
  }
}

// Rules that write the same conditions share them in the table: each rule keeps its own fields
// and trace text, as the full load gives them, also where the same value stands in another
// field, with a section reference before it or a flag after it, and in another section.
TEST(QuickRuleTable, RulesWithTheSameConditionsKeepTheirOwnFields) {
  // Each rule varies one thing around the same Next Value "not end else". Variants put it in
  // Previous Value or in both fields, add a section reference and Again, add a Next Type, add a
  // second blank, or drop "not". Block repeats two of them in another section.
  const std::string text =
      RuleText({{"Global", 2,
                 {TestRule("Other", ";", "Line_After", 1).Next("", "not end else"),
                  TestRule("Other", ",", "Space_After", 1).Next("", "not end else"),
                  TestRule("Other", ":", "Space_After", 1).Previous("", "not end else"),
                  TestRule("Other", ".", "Space_After", 1).Previous("", "not end else").Next("", "not end else"),
                  TestRule("Name_Or_Label", "if", "Enter_Subsection", 0, true, "Block").Next("", "not end else").Again(),
                  TestRule("Other", "[", "Space_After", 1).Next("Other", "not end else"),
                  TestRule("Other", "]", "Space_After", 1).Next("", "not end  else"),
                  TestRule("Other", "^", "Space_After", 1).Next("", "end else")}},
                {"Block", 0,
                 {TestRule("Other", ";", "Line_After", 1).Next("", "not end else"),
                  TestRule("Name_Or_Label", "then", "Exit_Subsection", 0).Previous("", "not end else")}}},
               {"Begin"}, 2);
  TempFolder dir;
  dir.Write("rules.tvx", text);
  // The quick table must first equal the full load's; then each rule's own trace text is checked.
  ASSERT_TRUE(CompareWithFullLoad(dir.File("rules.tvx")));
  const std::unique_ptr<tRuleTable> table = ReadRuleTable(text);
  ASSERT_NE(table, nullptr);
  const tTableSection& global = table->GlobalSection();
  const tTableSection& block = table->GetSection(1);
  const struct {
    const tTableRule& rule;
    const char* text;
  } cases[] = {
      {global.GetRule(0), ", if Next Value = not end else"},
      {global.GetRule(1), ", if Next Value = not end else"},
      {global.GetRule(2), ", if Previous Value = not end else"},
      {global.GetRule(3), ", if Previous Value = not end else; Next Value = not end else"},
      {global.GetRule(4), ", if Next Value = not end else"},
      {global.GetRule(5), ", if Next Type = et_Other; Next Value = not end else"},
      {global.GetRule(6), ", if Next Value = not end  else"},
      {global.GetRule(7), ", if Next Value = end else"},
      {block.GetRule(0), ", if Next Value = not end else"},
      {block.GetRule(1), ", if Previous Value = not end else"},
  };
  // Each rule keeps its own text. Rule 6 keeps its Next Type, rule 7 its double blank, and rule 8
  // its value without "not".
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(c.rule.ConditionsText()), c.text);
  // "not end else" is negated. It fails for ELSE, matched ignoring case, and holds for then. The
  // rules that share it keep an empty Previous Value.
  for (const tTableRule* rule : {&global.GetRule(0), &global.GetRule(4), &block.GetRule(0)}) {
    EXPECT_TRUE(rule->NextValues().Negated());
    EXPECT_FALSE(rule->NextValues().Holds(u"ELSE"));
    EXPECT_TRUE(rule->NextValues().Holds(u"then"));
    EXPECT_TRUE(rule->PreviousValues().Empty());
  }
  // The same words without "not" are not negated and hold for ELSE.
  EXPECT_FALSE(global.GetRule(7).NextValues().Negated());
  EXPECT_TRUE(global.GetRule(7).NextValues().Holds(u"ELSE"));
}

// A small rule file that the writer could have saved, with a section reference, a memo and
// values of each kind.
std::string Base() {
  // Base has three sections, written as Item( 0 ) Global, Item( 1 ) Body and Item( 2 ) Empty. The
  // first rule refers to Body, and Empty has no rules.
  return RuleText({{"Global", 2,
                    {{"Name_Or_Label", "begin", "Enter_Subsection", 0, true, "Body"},
                     {"Other", ";", "Line_After", 1, false},
                     {"Name_Or_Label", "end", "Exit_Subsection", 0},
                     {"Maths_Symbol", "*", "Space_Before", 1},
                     {"Other", "(", "Space_After", -2}}},
                   {"Body", 0, {{"Name_Or_Label", "x?", "Change_Indent_Before", 1}}},
                   {"Empty", 3, {}}},
                  {"Begin", "WriteLn", ""});
}

// Only the first occurrence is replaced. Text that is not found fails the test and leaves the text
// unchanged, so a case that no longer edits anything is noticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so text containing `from` that a replacement puts
  // in is not replaced again. For example, turning every "\r\n" into "\r" moves on one byte past
  // each new "\r".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

struct tEditCase {
  const char* name;
  std::string text;
  bool taken;  // whether the quick reader takes it (and must then give the full load's table)
};

// Each case edits Base in one place and states whether the quick reader must take it. A taken case
// must also give exactly the full load's table.
TEST(QuickRuleTable, TakesWhatItFullyUnderstandsAndGivesUpOnAnythingElse) {
  const std::string base = Base();
  // Base holds this exact line, with its ten leading blanks, and edits after it or in its place go
  // into that rule's fields. Replace acts on the first such line.
  const std::string rule = "          Rule Action Parm = 1\r\n";
  // Include and Then lines take a section's item number: 0 is Global, 1 Body and 2 Empty.
  const auto include = [](int item) { return "      Include Section = Item( " + std::to_string(item) + " )\r\n"; };
  const auto then = [](int item) { return "      Then Section = Item( " + std::to_string(item) + " )\r\n"; };
  // Body's "Unit Indent" line, then Empty's: where each section's references go.
  const auto body = [&base](const std::string& lines) { return Replace(base, "Unit Indent = 0\r\n", "Unit Indent = 0\r\n" + lines); };
  const auto both = [&](const std::string& bodyLines, const std::string& emptyLines) {
    return Replace(body(bodyLines), "Unit Indent = 3\r\n", "Unit Indent = 3\r\n" + emptyLines);
  };
  // The cases come in three groups. Some both readers read alike, some only the full load reads
  // without a problem, and in the rest the full load reports a problem.
  const tEditCase cases[] = {
      {"the writer's text", base, true},
      {"line ends LF", ReplaceAll(base, "\r\n", "\n"), true},
      {"line ends CR", ReplaceAll(base, "\r\n", "\r"), true},
      {"no line end after the last line", base.substr(0, base.size() - 2), true},
      {"an empty rule value", Replace(base, "Rule Value = begin", "Rule Value = "), true},
      {"a value with brackets and operators", Replace(base, "Rule Value = begin", "Rule Value = (<=>)"), true},
      {"a value with a tab inside", Replace(base, "Rule Value = begin", "Rule Value = a\tb"), true},
      {"a long value with a tab inside",
       Replace(base, "Rule Value = begin", "Rule Value = " + std::string(40, 'x') + "\t" + std::string(40, 'y')), true},
      {"one line ended LF among CR LF", Replace(base, "Rule Value = begin\r\n", "Rule Value = begin\n"), true},
      {"one line ended CR among CR LF", Replace(base, "Rule Value = begin\r\n", "Rule Value = begin\r"), true},
      {"blanks after a value", Replace(base, "Rule Value = begin", "Rule Value = begin   "), true},
      {"two sections with one name, case aside", Replace(base, "Name = Empty", "Name = BODY"), true},
      {"a reference to the global section", Replace(base, "Rule Block = Item( 1 )", "Rule Block = Item( 0 )"), true},
      {"a unit indent of 0 everywhere", Replace(base, "Unit Indent = 2", "Unit Indent = 0"), true},
      {"the second edition's rule language", Replace(base, "End File", "  Rule Language = 2\r\nEnd File"), true},
      {"an action of the second edition", Replace(base, "ra_Line_After", "ra_Max_Blank_Lines"), true},
      {"a flag of the second edition", Replace(base, "Rule Block = Item( 1 )\r\n",
                                               "Rule Block = Item( 1 )\r\n          Dispatch Again = TRUE\r\n"),
       true},
      {"an included section", Replace(base, "Unit Indent = 3\r\n", "Unit Indent = 3\r\n" + include(1)), true},
      {"a chain of included sections, the global one last",
       Replace(Replace(base, "Unit Indent = 3\r\n", "Unit Indent = 3\r\n" + include(1)), "Unit Indent = 0\r\n",
               "Unit Indent = 0\r\n" + include(0)),
       true},
      {"a section whose rules come after", both("", then(1)), true},
      {"both references, the one section met twice", both(then(0), include(0) + then(1)), true},
      // What the full load reads without a problem, but the quick reader does not know.
      {"a name in other case", Replace(base, "Rule Value = begin", "rule value = begin"), false},
      {"an enumerator in other case", Replace(base, "et_Name_Or_Label", "ET_NAME_OR_LABEL"), false},
      {"a comment after a value", Replace(base, "Rule Value = begin", "Rule Value = begin // b"), false},
      {"another indentation", Replace(base, rule, "         Rule Action Parm = 1\r\n"), false},
      {"blanks around the equals sign", Replace(base, "Rule Value = begin", "Rule Value=begin"), false},
      {"an integer not in plain form", Replace(base, rule, "          Rule Action Parm = 01\r\n"), false},
      {"a value beyond ASCII", Replace(base, "Rule Value = begin", "Rule Value = d\xe9j\xe0"), false},
      {"a UTF-8 byte-order mark", "\xef\xbb\xbf" + base, false},
      {"a control character in a long line",
       Replace(base, "Rule Value = begin", "Rule Value = " + std::string(40, 'x') + "\x01"), false},
      {"a NUL in a long line", Replace(base, "Rule Value = begin", "Rule Value = begin" + std::string(1, '\0') + "end"),
       false},
      {"a field of the second edition out of its place",
       Replace(base, rule, rule + "          Previous Type = et_Other\r\n"), false},
      {"an included section after the rules", Replace(base, "        Max = -1\r\n      End ObjectArray\r\n",
                                                      "        Max = -1\r\n      End ObjectArray\r\n" + include(1)),
       false},
      {"the two references the other way round", both("", then(1) + include(0)), false},
      {"an empty line", Replace(base, rule, rule + "\r\n"), false},
      {"the short format", Replace(base, "File Beautifier File", "Beautifier File"), false},
      {"lines after the end", base + "x\r\n", false},
      // What the full load reports: the quick reader leaves every problem to it.
      {"a parm that is no integer", Replace(base, rule, "          Rule Action Parm = x\r\n"), false},
      {"an action that names none", Replace(base, "ra_Line_After", "ra_Line_Afterwards"), false},
      {"a type that names none", Replace(base, "et_Other", "et_Others"), false},
      {"a reference to no section", Replace(base, "Rule Block = Item( 1 )", "Rule Block = Item( 7 )"), false},
      {"an included section that does not exist", Replace(base, "Unit Indent = 3\r\n", "Unit Indent = 3\r\n" + include(3)),
       false},
      {"a section that includes itself", Replace(base, "Unit Indent = 3\r\n", "Unit Indent = 3\r\n" + include(2)),
       false},
      {"a chain that comes back",
       Replace(Replace(base, "Unit Indent = 3\r\n", "Unit Indent = 3\r\n" + include(1)), "Unit Indent = 0\r\n",
               "Unit Indent = 0\r\n" + include(2)),
       false},
      {"a section whose rules come after that does not exist", both("", then(3)), false},
      {"a section whose rules come after its own", both(then(1), ""), false},
      {"a way through both references that comes back", both(include(2), then(1)), false},
      {"a way back through the section taken in after another", both(then(2), include(0) + then(1)), false},
      {"a malformed backslash", Replace(base, "Rule Value = begin", "Rule Value = be\\gin"), false},
      {"a unit indent that is no integer", Replace(base, "Unit Indent = 2", "Unit Indent = two"), false},
      {"a parm beyond the layout limit", Replace(base, rule, "          Rule Action Parm = 70000\r\n"), false},
      {"a unit indent beyond the layout limit", Replace(base, "Unit Indent = 2", "Unit Indent = 70000"), false},
      {"a parm beyond the layout limit in columns", Replace(base, "Unit Indent = 2", "Unit Indent = 40000"), false},
      {"a size that is not the items'", Replace(base, "    Max = 2", "    Max = 3"), false},
      {"no size line", Replace(base, "        Max = 0\r\n", ""), false},
      {"an unexpected line", Replace(base, rule, rule + "          Colour = red\r\n"), false},
      {"the end missing", base.substr(0, base.find("End File")), false},
      {"another tree", Replace(base, "File Beautifier File", "File Cfg"), false},
      {"an empty file", "", false},
  };
  // Each case is compared on its own, with its name in the trace.
  for (const tEditCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompareText(c.text), c.taken);
  }
}

// A rule file of the second edition that the writer could have saved: every field, and every
// action of that edition.
std::string SecondEditionBase() {
  // Rule 1 carries every condition, and rule 2 both flags with a section reference. The other
  // rules cover the remaining second-edition actions, and Block adds conditions in a second
  // section.
  return RuleText({{"Global", 2,
                    {TestRule("Maths_Symbol", "-", "Space_After", 0)
                         .Previous("Maths_Symbol", "not ) ]")
                         .Next("Name_Or_Label", "*")
                         .Position("Not_Last")
                         .Same("Both"),
                     TestRule("Name_Or_Label", "end", "Exit_Through_Section", 0, true, "Block").Again().BeforeComments(),
                     TestRule("Name_Or_Label", "until", "Exit_While_Section", 0, true, "Block").Again(),
                     TestRule("Pragma", "{$if*", "Save_Sections", 0),
                     TestRule("Pragma", "{$else*", "Restore_Sections", 0, true, "Block").BeforeComments(),
                     TestRule("Pragma", "{$endif*", "Drop_Sections", 0),
                     TestRule("Open_Bracket", "(", "Align_After", 1).Previous("", "\\* then"),
                     TestRule("Close_Bracket", ")", "Align_End_Before", 0).BeforeComments(),
                     TestRule("Name_Or_Label", "else", "Join_Before", 1).Previous("Name_Or_Label", "end"),
                     TestRule("NewLine", "*", "Max_Blank_Lines", 1),
                     TestRule("Name_Or_Label", "then", "Break_Before", 0).Same("Not_Previous"),
                     TestRule("Name_Or_Label", "*", "Case", 3, false).Position("First")}},
                   {"Block", 0, {TestRule("Other", ";", "Line_After", 1).Next("Other").Same("Not_Next")}}},
                  {"Begin"}, 2);
}

TEST(QuickRuleTable, TakesTheSecondEditionAsTheWriterSavesItAndGivesUpOnAnythingElse) {
  const std::string base = SecondEditionBase();
  // The first rule's two Previous lines, as the writer puts them: type before value.
  const std::string given = "          Previous Type = et_Maths_Symbol\r\n          Previous Value = not ) ]\r\n";
  // Both flags, as the writer puts them after rule 2's section reference; this is their first
  // occurrence in the text.
  const std::string flags = "          Dispatch Again = TRUE\r\n          Before Comments = TRUE\r\n";
  // As before, the cases are grouped by whether both readers read them alike, only the full load
  // reads them cleanly, or the full load reports them.
  const tEditCase cases[] = {
      {"the writer's text", base, true},
      {"a condition on one neighbour only", Replace(base, given, "          Previous Value = not ) ]\r\n"), true},
      {"a value condition of one word \"not\"", Replace(base, "Previous Value = not ) ]", "Previous Value = not"),
       true},
      {"a value condition of tabs and blanks, without a pattern",
       Replace(base, "Previous Value = not ) ]", "Previous Value = \t \t"), true},
      {"the first edition's rule language", Replace(base, "  Rule Language = 2\r\n", ""), true},
      {"a section action of the first edition dispatching again", Replace(base, "ra_Exit_While_Section", "ra_Change_Section"),
       true},
      {"ra_Case with each form it knows", Replace(base, "Rule Action Parm = 3", "Rule Action Parm = 0"), true},
      // What the full load reads without a problem, but the writer never writes.
      {"two fields in another order", Replace(base, given, "          Previous Value = not ) ]\r\n"
                                                           "          Previous Type = et_Maths_Symbol\r\n"),
       false},
      {"a field given twice", Replace(base, given, given + "          Previous Value = ;\r\n"), false},
      {"a field before the section reference",
       Replace(base, "          Rule Block = Item( 1 )\r\n" + flags,
               "          Dispatch Again = TRUE\r\n          Rule Block = Item( 1 )\r\n"
               "          Before Comments = TRUE\r\n"),
       false},
      {"an empty value condition", Replace(base, "Next Value = *", "Next Value ="), false},
      {"a neighbour type of et_None", Replace(base, "Next Type = et_Name_Or_Label", "Next Type = et_None"), false},
      {"a line position of lp_Any", Replace(base, "lp_Not_Last", "lp_Any"), false},
      {"a same-line condition of sl_Any", Replace(base, "sl_Both", "sl_Any"), false},
      {"a flag FALSE", Replace(base, flags, "          Dispatch Again = FALSE\r\n          Before Comments = TRUE\r\n"),
       false},
      {"a flag in lower case", Replace(base, flags, "          Dispatch Again = true\r\n          Before Comments = TRUE\r\n"),
       false},
      {"an enumerator in other case", Replace(base, "lp_Not_Last", "LP_NOT_LAST"), false},
      {"a comment after a condition", Replace(base, "Next Value = *", "Next Value = * // any"), false},
      {"the rule language before the memos",
       Replace(Replace(base, "  Rule Language = 2\r\n", ""), "  Memo Capitalisation", "  Rule Language = 2\r\n  Memo Capitalisation"),
       false},
      {"the rule language given as 1", Replace(base, "Rule Language = 2", "Rule Language = 1"), false},
      // What the full load reports, errors and warnings alike.
      {"a neighbour type that names none", Replace(base, "Next Type = et_Name_Or_Label", "Next Type = et_Name"), false},
      {"a neighbour type that is no text token", Replace(base, "Next Type = et_Name_Or_Label", "Next Type = et_Pragma"),
       false},
      {"a line position that names none", Replace(base, "lp_Not_Last", "lp_Middle"), false},
      {"a same-line condition that names none", Replace(base, "sl_Both", "sl_Neither"), false},
      {"a malformed backslash in a value condition", Replace(base, "Previous Value = \\* then", "Previous Value = \\x then"),
       false},
      {"a backslash ending a value condition's pattern", Replace(base, "Previous Value = \\* then", "Previous Value = then \\"),
       false},
      {"a section exit without its section",
       Replace(base, "ra_Exit_While_Section\r\n          Rule Action Parm = 0\r\n          Stop if successful = TRUE\r\n"
                     "          Rule Block = Item( 1 )\r\n",
               "ra_Exit_While_Section\r\n          Rule Action Parm = 0\r\n          Stop if successful = TRUE\r\n"),
       false},
      {"Dispatch Again on an action that is no section action", Replace(base, "ra_Exit_While_Section", "ra_Line_After"),
       false},
      {"Before Comments on an action that puts no marker before", Replace(base, "ra_Align_End_Before", "ra_Space_After"),
       false},
      {"ra_Case with a form it does not know", Replace(base, "Rule Action Parm = 3", "Rule Action Parm = 4"), false},
      {"the rule language 3", Replace(base, "Rule Language = 2", "Rule Language = 3"), false},
  };
  // Each case is compared on its own, with its name in the trace.
  for (const tEditCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompareText(c.text), c.taken);
  }
}

}  // namespace
