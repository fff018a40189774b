// Reading property files: round trips, every error message with its line, what the reader
// tolerates, pointer resolution, missing files and the configuration's default location.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>

#include "platform/Error.h"
#include "platform/Paths.h"
#include "tests/persistence/TestTree.h"

namespace {

// Opens lines written to a temporary file, with an error list attached.
struct Opened {
  // This is Open's return value. Some warnings and errors still let it be true, as the error cases
  // show.
  bool success;
  tErrorList errors;
};

// The file exists only for this call, inside a temporary folder. bytesSuffix appends raw bytes
// after the encoded lines.
Opened OpenLines(tZolFileProperty& file, const StringList& lines, const std::string& bytesSuffix = "") {
  TempFolder dir;
  dir.Write("tree.tst", FileBytes(lines) + bytesSuffix);
  Opened opened;
  // The list is attached only around Open and detached before returning. Opened is returned by
  // value, so the tree must not keep a pointer into it.
  file.SetErrors(&opened.errors);
  opened.success = file.Open(PathOf(dir, "tree.tst"));
  file.SetErrors(nullptr);
  return opened;
}

// Produces one "index: message" line per error. Comparing a single string shows every error when
// an expectation fails.
std::string Describe(const tErrorList& errors) {
  std::string text;
  for (const tError& e : errors) text += std::to_string(e.LineIndex) + ": " + ToUtf8(e.Message) + "\n";
  return text;
}

TEST(Reader, WriteReadWriteGivesTheSameBytes) {
  TempFolder dir;
  auto written = MakeFilledTree();
  written->SaveAs(PathOf(dir, "first.tst"));

  auto read = tZolBaseProperty::MakeRoot<tTestFile>();
  tErrorList errors;
  read->SetErrors(&errors);
  ASSERT_TRUE(read->Open(PathOf(dir, "first.tst")));
  EXPECT_TRUE(errors.empty()) << Describe(errors);
  // A successful read leaves the tree unmarked and records the path it read.
  EXPECT_FALSE(read->Modified());
  EXPECT_EQ(read->FileName(), PathOf(dir, "first.tst"));
  // The values differ from the initial ones, so the load did the work.
  EXPECT_EQ(read->Count->GetAsInteger(), -12);
  EXPECT_TRUE(read->Flag->GetAsBoolean());
  EXPECT_EQ(read->Shape->GetAsInteger(), 1);
  EXPECT_EQ(read->Sections->MaxIndex(), 1);
  EXPECT_EQ(read->Notes->GetLines(), (StringList{u"first line", u"", u"  indented \u00E9"}));
  tEntry& entry = read->Sections->Section(0).Entries->ItemAs<tEntry>(0);
  // A pointer read from the file is resolved to the section it names once the whole tree is read.
  EXPECT_EQ(entry.Section->Target(), &read->Sections->Section(1));
  EXPECT_EQ(read->Sections->Section(0).Entries->ItemAs<tEntry>(1).Section->Target(), nullptr);

  read->SaveAs(PathOf(dir, "second.tst"));
  EXPECT_EQ(dir.Read("second.tst"), dir.Read("first.tst"));
  // The second write matches the first byte for byte, and both match the expected lines.
  EXPECT_EQ(dir.Read("second.tst"), FileBytes(kFilledTreeLines));
}

TEST(Reader, ShortFormatReadsBackWithAWarning) {
  TempFolder dir;
  auto written = MakeFilledTree();
  written->SetFileName(PathOf(dir, "short.tst"));
  // Save(true) writes the short format to the file name set just above.
  written->Save(true);
  auto read = tZolBaseProperty::MakeRoot<tTestFile>();
  // Feeds the short file's lines back through OpenLines so that its warning is collected.
  const Opened opened = OpenLines(*read, textfile::ReadLines(PathOf(dir, "short.tst")));
  EXPECT_TRUE(opened.success);
  EXPECT_EQ(Describe(opened.errors), "0: Warning - Short format. May not be backwards compatible\n");
  // The tree is written back in the full format.
  EXPECT_EQ(WrittenLines(*read), kFilledTreeLines);
}

struct ErrorCase {
  const char* name;
  StringList lines;
  // Each expectation is "index: message" lines, zero-based as the reader reports them. An
  // unexpected name is reported one index past its own line.
  std::string errors;  // "line: message" per error
  bool success;
};

TEST(Reader, ReportsEveryProblemWithItsLine) {
  // Success is not the same as no errors: warnings, a header that does not parse and a repeated
  // item or value still succeed, while an unexpected name fails.
  const ErrorCase cases[] = {
      {"empty file", {}, "0: Empty File\n", false},
      {"wrong file", {u"File Something Else", u"  Label = x", u"End File"}, "0: Error - wrong file\n", false},
      {"header that does not parse", {u"File Test File(", u"End File"}, "0: Syntax Error\n", true},
      {"body line that does not parse",
       {u"File Test File", u"  Label = x", u"  Count( = 3", u"End File"},
       "2: Syntax error\n",
       false},
      {"unexpected name: the line after it is reported",
       {u"File Test File", u"  Label = x", u"  Colour = red", u"End File"},
       "3: Unexpected \"Colour\"\n",
       false},
      {"unexpected name with index",
       {u"File Test File", u"  Colour( 4 ) = red", u"End File"},
       "2: Unexpected \"Colour( 4 )\"\n",
       false},
      {"unexpected name inside an item",
       {u"File Test File", u"  ObjectArray Sections", u"    Max = 0", u"    Object Item( 0 )", u"      Colour = red",
        u"    End Object", u"  End ObjectArray", u"End File"},
       "5: Unexpected \"Colour\"\n",
       false},
      {"file ends inside the root", {u"File Test File", u"  Label = x"}, "2: Unexpected end of file\n", false},
      {"file ends inside a memo",
       {u"File Test File", u"  Memo Notes", u"    // a"},
       "3: Unexpected end of file\n",
       false},
      {"memo line that does not parse",
       {u"File Test File", u"  Memo Notes", u"    Text( = x", u"  End Memo", u"End File"},
       "2: Syntax error\n",
       false},
      {"array without Max line",
       {u"File Test File", u"  ObjectArray Sections", u"    Object Item( 0 )", u"    End Object",
        u"  End ObjectArray", u"End File"},
       "5: Warning - array size not specified. Will be calculated\n",
       true},
      {"Max line under a plain compound header is skipped",
       {u"File Test File", u"  Max = 3", u"  Label = x", u"End File"},
       "",
       true},
      {"Max line further down is unexpected",
       {u"File Test File", u"  Label = x", u"  Max = 3", u"End File"},
       "3: Unexpected \"Max\"\n",
       false},
      {"stray lines in an array block are no error",
       {u"File Test File", u"  ObjectArray Sections", u"    Max = -1", u"    Stray = 1", u"  End ObjectArray",
        u"End File"},
       "",
       true},
      {"file ends inside blocks nested in blocks: told once",
       {u"File Test File", u"  ObjectArray Sections", u"    Max = 0", u"    Object Item( 0 )", u"      Title = a"},
       "5: Unexpected end of file\n",
       false},
      {"an index whose bracket the line leaves open",
       {u"File Test File", u"  ObjectArray Sections", u"    Max = 0", u"    Object Item( 0", u"    End Object",
        u"  End ObjectArray", u"End File"},
       "3: Syntax error - \"(\" is not closed\n",
       false},
      {"a value given twice: the later line wins, with a warning",
       {u"File Test File", u"  Label = x", u"  Count = 1", u"  Label = y", u"End File"},
       "3: Warning - \"Label\" was given at line 2 already: this line's value replaces that one's\n",
       true},
      {"an item given twice would be one item",
       {u"File Test File", u"  ObjectArray Sections", u"    Max = 1", u"    Object Item( 1 )", u"    End Object",
        u"    Object Item( 1 )", u"    End Object", u"  End ObjectArray", u"End File"},
       "5: \"Object Item( 1 )\" was given at line 4 already: this block would be read into that one\n",
       true},
      {"a Max far beyond the items of the file",
       {u"File Test File", u"  ObjectArray Sections", u"    Max = 2147483647", u"    Object Item( 0 )",
        u"    End Object", u"  End ObjectArray", u"End File"},
       "2: \"Max = 2147483647\" asks for more items than the file has\n",
       false},
  };
  for (const auto& c : cases) {
    // Each case uses a new tree so that no read can affect the next.
    auto file = tZolBaseProperty::MakeRoot<tTestFile>();
    const Opened opened = OpenLines(*file, c.lines);
    EXPECT_EQ(Describe(opened.errors), c.errors) << c.name;
    EXPECT_EQ(opened.success, c.success) << c.name;
    // A read never leaves the tree marked, whether it succeeds or fails.
    EXPECT_FALSE(file->Modified()) << c.name;
  }
}

TEST(Reader, AWrongFileIsNotRead) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  int loads = 0;
  file->OnAfterLoad = [&](tZolFileProperty&, bool&, const String&) { ++loads; };
  // When the header names another file nothing is read and no load handler runs.
  OpenLines(*file, {u"File Something Else", u"  Label = x", u"End File"});
  EXPECT_EQ(file->Label->GetValue(), u"");
  EXPECT_EQ(loads, 0);
  // The header and the names are matched ignoring case.
  const Opened opened = OpenLines(*file, {u"FILE TEST FILE", u"  LABEL = y", u"END FILE"});
  EXPECT_TRUE(opened.success);
  EXPECT_EQ(file->Label->GetValue(), u"y");
  EXPECT_EQ(loads, 1);
}

TEST(Reader, AMissingFileLeavesTheClearedTreeSilently) {
  TempFolder dir;
  auto file = MakeFilledTree();
  file->SetModified(false);  // otherwise the tree would first be saved to its old file
  const String missing = PathOf(dir, "missing.tst");
  // Open returns false and the tree is cleared the same way Clear does. The path is still
  // recorded, and no file is created.
  EXPECT_FALSE(file->Open(missing));
  EXPECT_EQ(file->FileName(), missing);
  EXPECT_FALSE(file->Modified());
  EXPECT_EQ(file->Label->GetValue(), u"");
  EXPECT_EQ(file->Count->GetValue(), u"0");
  EXPECT_TRUE(file->Notes->GetLines().empty());
  EXPECT_EQ(file->Sections->MaxIndex(), 1);  // items are cleared, not removed
  EXPECT_EQ(file->Sections->Section(0).Title->GetValue(), u"");
  EXPECT_FALSE(file->ReadFailure().empty());  // for a lint: the file itself could not be read
  EXPECT_FALSE(dir.Exists("missing.tst"));

  dir.Write("empty.tst", "");
  // An empty file is readable, so it fails without any read failure.
  EXPECT_FALSE(file->Open(PathOf(dir, "empty.tst")));
  EXPECT_TRUE(file->ReadFailure().empty());  // readable, only empty
}

TEST(Reader, OpeningSavesAModifiedTreeToItsOldFileFirst) {
  TempFolder dir;
  auto file = MakeFilledTree();
  file->SetFileName(PathOf(dir, "old.tst"));
  dir.Write("new.tst", FileBytes({u"File Test File", u"End File"}));
  // MakeFilledTree's tree is marked, so Open first writes it to old.tst before reading.
  EXPECT_TRUE(file->Open(PathOf(dir, "new.tst")));
  EXPECT_EQ(dir.Read("old.tst"), FileBytes(kFilledTreeLines));
  EXPECT_EQ(file->Label->GetValue(), u"");
}

TEST(Reader, UnmatchedLinesBecomeChildrenThatAreWrittenAndReusedOnTheNextRead) {
  const StringList lines = {u"File Test File", u"  Colour = red", u"  Object Extra( 1 ) = v", u"    Inner = 1",
                            u"  End Object",   u"  Memo More",      u"    // text",           u"  End Memo",
                            u"", u"End File"};
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  const Opened first = OpenLines(*file, lines);
  EXPECT_EQ(Describe(first.errors),
            "2: Unexpected \"Colour\"\n3: Unexpected \"Object Extra( 1 )\"\n4: Unexpected \"Inner\"\n"
            "6: Unexpected \"Memo More\"\n9: Unexpected \"\"\n");
  // Unmatched lines become children of their block and are written back before End File. A blank
  // line is written as "   = ".
  const StringList written = WrittenLines(*file);
  EXPECT_EQ(StringList(written.end() - 9, written.end()),
            (StringList{u"  Colour = red", u"  Object Extra( 1 ) = v", u"    Inner = 1", u"  End Object",
                        u"  Memo More", u"    // text", u"  End Memo", u"   = ", u"End File"}));

  // The same tree reads the same lines again. This time the children made by the first read match
  // them, so no errors are reported.
  const Opened second = OpenLines(*file, lines);
  EXPECT_EQ(Describe(second.errors), "");
  EXPECT_TRUE(second.success);
  EXPECT_EQ(file->FindProperty(u"Colour")->GetValue(), u"red");
}

TEST(Reader, ALongArrayFindsEachItemLineTheFirstItemWithItsIndexText) {
  // Enough items for the array to look its items up by index text instead of walking them.
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  file->Sections->SetMaxIndex(19);
  auto titleLines = [](std::initializer_list<std::pair<const char16_t*, const char16_t*>> items) {
    StringList lines = {u"File Test File", u"  ObjectArray Sections", u"    Max = 19"};
    for (const auto& [header, title] : items) {
      // Each item header is followed by one Title line and the item's End Object line.
      lines.push_back(String(u"    ") + header);
      lines.push_back(String(u"      Title = ") + title);
      lines.push_back(u"    End Object");
    }
    lines.insert(lines.end(), {u"  End ObjectArray", u"End File"});
    return lines;
  };
  const Opened first = OpenLines(*file, titleLines({{u"Object Item( 19 )", u"last"},
                                                    {u"OBJECT ITEM( 0 )", u"first"},
                                                    {u"Item( 7 )", u"seventh"}}));
  EXPECT_TRUE(first.success) << Describe(first.errors);
  EXPECT_EQ(file->Sections->Section(19).Title->GetValue(), u"last");
  EXPECT_EQ(file->Sections->Section(0).Title->GetValue(), u"first");
  EXPECT_EQ(file->Sections->Section(7).Title->GetValue(), u"seventh");

  // Index texts changed after a read: a line finds the item by its text as it is now, and of two
  // items with the same text the first one.
  file->Sections->Section(5).SetIndex(u"x5");
  file->Sections->Section(12).SetIndex(u"3");
  const Opened second =
      OpenLines(*file, titleLines({{u"Object Item( X5 )", u"fifth"}, {u"Object Item( 3 )", u"third"}}));
  EXPECT_TRUE(second.success) << Describe(second.errors);
  // Renaming indexes does not change the number of items: there are still 20.
  EXPECT_EQ(file->Sections->ChildCount(), 20);
  EXPECT_EQ(file->Sections->Section(5).Title->GetValue(), u"fifth");
  EXPECT_EQ(file->Sections->Section(3).Title->GetValue(), u"third");
  EXPECT_EQ(file->Sections->Section(12).Title->GetValue(), u"");
}

TEST(Reader, ATabInANameIsPartOfIt) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  // The tab is not trimmed, so the name "Label\t" matches nothing and the value is not read.
  const Opened opened = OpenLines(*file, {u"File Test File", u"  Label\t= x", u"End File"});
  EXPECT_EQ(Describe(opened.errors), "2: Unexpected \"Label\t\"\n");
  EXPECT_EQ(file->Label->GetValue(), u"");
}

TEST(Reader, APointerToAMissingSectionHasNoTargetAndDisappearsOnSave) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  const Opened opened = OpenLines(
      *file, {u"File Test File", u"  ObjectArray Sections", u"    Max = 0", u"    Object Item( 0 )",
              u"      ObjectArray Entries", u"        Max = 0", u"        Object Item( 0 )",
              u"          Section = Item( 7 )", u"        End Object", u"      End ObjectArray", u"    End Object",
              u"  End ObjectArray", u"End File"});
  EXPECT_TRUE(opened.success) << Describe(opened.errors);
  tZolPointer& pointer = *file->Sections->Section(0).Entries->ItemAs<tEntry>(0).Section;
  // The pointer keeps the text it read, but nothing in the tree has index 7.
  EXPECT_EQ(pointer.GetValue(), u"Item( 7 )");
  EXPECT_EQ(pointer.Target(), nullptr);
  // A pointer with no target writes no line.
  EXPECT_EQ(WrittenLines(pointer), StringList{});
}

TEST(Reader, APointerWhoseItemVanishesDuringTheLoadIsSkipped) {
  // The sections block comes twice; the second one deletes the item holding the pointer.
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  const Opened opened = OpenLines(
      *file, {u"File Test File", u"  ObjectArray Sections", u"    Max = 1", u"    Object Item( 0 )",
              u"      ObjectArray Entries", u"        Max = 0", u"        Object Item( 0 )",
              u"          Section = Item( 1 )", u"        End Object", u"      End ObjectArray", u"    End Object",
              u"  End ObjectArray", u"  ObjectArray Sections", u"    Max = -1", u"  End ObjectArray", u"End File"});
  EXPECT_TRUE(opened.success);
  EXPECT_EQ(file->Sections->ChildCount(), 0);
}

TEST(Reader, AShorterArrayInTheFileDropsTheSurplusItems) {
  auto file = MakeFilledTree();
  file->SetModified(false);
  // Max = 0 keeps one item and removes the surplus.
  OpenLines(*file, {u"File Test File", u"  ObjectArray Sections", u"    Max = 0", u"  End ObjectArray", u"End File"});
  EXPECT_EQ(file->Sections->ChildCount(), 1);
  EXPECT_EQ(file->Sections->Section(0).Entries->MaxIndex(), 1);  // cleared by New, not removed
}

TEST(Reader, ActiveChildAndByteOrderMarks) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  TempFolder dir;
  // The file starts with a UTF-8 byte-order mark, mixes "\r\n" and "\n" line ends, and has no
  // final line end. All of these are accepted.
  dir.Write("bom.tst", "\xEF\xBB\xBF" "File Test File\r\n  Active Child = 4\r\n  Label = \xC3\xA9t\xC3\xA9\nEnd File");
  EXPECT_TRUE(file->Open(PathOf(dir, "bom.tst")));
  EXPECT_EQ(file->Label->GetValue(), u"\u00E9t\u00E9");
  EXPECT_EQ(file->GetActiveChild(), 4);
  // Active Child is read, and it is written as the line right after the header.
  EXPECT_EQ(WrittenLines(*file)[1], u"  Active Child = 4");
}

TEST(Reader, ANonIntegerMaxRaisesAndClosesTheBracket) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  try {
    // The bad Max text throws a read error out of Open, at the Max line's index 3.
    OpenLines(*file, {u"File Test File", u"  Count = 1", u"  ObjectArray Sections", u"    Max = many"});
    ADD_FAILURE() << "no error";
  } catch (const tZolReadError& e) {
    EXPECT_EQ(e.LineIndex(), 3);
    EXPECT_EQ(e.Message(), u"'many' is not a valid integer value");
  }
  // Even when Open throws, it closes the update bracket and releases the line buffer.
  EXPECT_FALSE(file->IsUpdating());
  EXPECT_EQ(file->LineBuffer(), nullptr);
}

// Blocks nested ever deeper would exhaust the stack of the reader and of the change records.
TEST(Reader, BlocksNestedTooDeepEndTheLoadAtTheirLine) {
  // Tests exactly the limit and one level beyond it.
  for (const int depth : {kZolMaxNesting, kZolMaxNesting + 1}) {
    StringList lines = {u"File Test File"};
    // Each "Object Deeper" opens inside the one before. Its name is unknown, so each adds one
    // error.
    for (int i = 0; i < depth; ++i) lines.push_back(u"Object Deeper");
    for (int i = 0; i < depth; ++i) lines.push_back(u"End Object");
    lines.push_back(u"End File");
    auto file = tZolBaseProperty::MakeRoot<tTestFile>();
    try {
      const Opened opened = OpenLines(*file, lines);
      EXPECT_EQ(depth, kZolMaxNesting) << "read " << depth << " levels";
      EXPECT_EQ(opened.errors.size(), static_cast<size_t>(depth));  // every "Deeper" block is unknown
    } catch (const tZolReadError& e) {
      EXPECT_EQ(depth, kZolMaxNesting + 1);
      // Index 0 is the header and index i is the i-th Deeper line, so the first level past the
      // limit is at kZolMaxNesting + 1.
      EXPECT_EQ(e.LineIndex(), kZolMaxNesting + 1);
      EXPECT_EQ(e.Message(), u"Blocks are nested more than 256 deep");
    }
    // The bracket is closed whether the read ended normally or by an exception.
    EXPECT_FALSE(file->IsUpdating());
  }
}

// Items made ahead of their lines for a "Max" line: as many as the file's item lines and a few
// more are made as always; more than that, none.
TEST(Reader, AMaxLineMakesNoMoreItemsThanTheFileCanHold) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  Opened opened = OpenLines(*file, {u"File Test File", u"  ObjectArray Sections", u"    Max = 3", u"    Object Item( 1 )",
                                    u"      Title = b", u"    End Object", u"  End ObjectArray", u"End File"});
  EXPECT_EQ(Describe(opened.errors), "");
  // Max = 3 gives items 0 to 3, four in all, even though only item 1 has lines.
  EXPECT_EQ(file->Sections->ChildCount(), 4);
  EXPECT_EQ(file->Sections->Section(1).Title->GetValue(), u"b");

  opened = OpenLines(*file, {u"File Test File", u"  ObjectArray Sections", u"    Max = 100000", u"    Object Item( 1 )",
                             u"      Title = c", u"    End Object", u"  End ObjectArray", u"End File"});
  // 100000 far exceeds what the file's lines can hold, so it is reported and no new items are
  // made.
  EXPECT_EQ(Describe(opened.errors), "2: \"Max = 100000\" asks for more items than the file has\n");
  // The items already there stay; the one line read finds its item.
  EXPECT_EQ(file->Sections->ChildCount(), 4);
  EXPECT_EQ(file->Sections->Section(1).Title->GetValue(), u"c");
}

// A list control that counts how often its items are rebuilt.
struct CountingList : tZolListControl {
  // Each ClearItems counts as one rebuild.
  int rebuilds = 0;
  int count = 0;
  bool Enabled() const override { return true; }
  void SetEnabled(bool) override {}
  void SetVisible(bool) override {}
  void ClearItems() override {
    ++rebuilds;
    count = 0;
  }
  void AddItem(const String&) override { ++count; }
  int ItemCount() const override { return count; }
  int ItemIndex() const override { return 0; }
  void SetItemIndex(int) override {}
};

TEST(Reader, OpenRefreshesABoundControlOnceAtTheEnd) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  file->Shape->SetAsEnum(tShape::sh_Square);
  // Clears the flag, so Open does not first try to save the tree.
  file->SetModified(false);
  CountingList list;
  file->Shape->Selector().SetLinkedComboBox(&list);
  // Open clears Shape and then sets it, and the whole read runs in one update bracket, so the list
  // is rebuilt once.
  OpenLines(*file, {u"File Test File", u"  Shape = sh_Plain", u"End File"});
  EXPECT_EQ(list.rebuilds, 1);
  EXPECT_EQ(file->Shape->GetValue(), u"sh_Plain");
}

// The configuration file: "Cfg" with one text value.
class tTestCfg : public tZolCfgFile {
 public:
  // The single value the configuration holds, made as a child named "Rule File".
  tZolTextProperty* RuleFile;

 protected:
  // The constructor is protected, so the file is made through MakeRoot.
  tTestCfg() : RuleFile(Make<tZolTextProperty>(u"Rule File", this)) {}
};

TEST(Reader, TheConfigurationLivesBesideTheProgram) {
  // The test program has no extension, so ".cfg" is appended to its path.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  const String location = FromUtf8(program.string() + ".cfg");
  ASSERT_TRUE(paths::ExtractFileExt(FromUtf8(program.string())).empty());
  EXPECT_EQ(tZolCfgFile::DefaultLocation(), location);

  // Deletes the configuration when the test ends, even after a failed assertion. The remove call
  // just below clears any leftover file before the test starts.
  struct Remove {
    std::filesystem::path path;
    ~Remove() { std::filesystem::remove(path); }
  } remove{program.string() + ".cfg"};
  std::filesystem::remove(remove.path);

  auto cfg = tZolBaseProperty::MakeRoot<tTestCfg>();
  EXPECT_EQ(cfg->Name(), u"Cfg");
  // An empty name means the default location. A missing configuration still opens successfully,
  // stays unmarked and is not created.
  EXPECT_TRUE(cfg->Open(u""));
  EXPECT_EQ(cfg->FileName(), location);
  EXPECT_FALSE(cfg->Modified());
  EXPECT_FALSE(std::filesystem::exists(remove.path));

  // A file written at the default location is read by a new instance.
  std::ofstream(remove.path, std::ios::binary) << "File Cfg\r\n  Rule File = /x/rules.tvx\r\nEnd File\r\n";
  auto again = tZolBaseProperty::MakeRoot<tTestCfg>();
  EXPECT_TRUE(again->Open(u""));
  EXPECT_EQ(again->RuleFile->GetValue(), u"/x/rules.tvx");
  EXPECT_EQ(again->FileName(), location);
}

}  // namespace
