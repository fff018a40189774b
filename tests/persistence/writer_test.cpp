// Writing property trees: the exact lines of every property shape, the short format, and
// saving a file property to disk.
#include <gtest/gtest.h>

#include "platform/Error.h"
#include "tests/persistence/TestTree.h"

namespace {

TEST(Writer, FilledTreeWritesEveryShapeOfLine) {
  auto file = MakeFilledTree();
  // Writing the lines also clears Modified, on the root and on the pointer nested in the first
  // section's first entry, so the whole tree reads as saved afterwards.
  EXPECT_TRUE(file->Modified());
  EXPECT_EQ(WrittenLines(*file), kFilledTreeLines);
  EXPECT_FALSE(file->Modified());
  EXPECT_FALSE(file->Sections->Section(0).Entries->ItemAs<tEntry>(0).Section->Modified());
}

TEST(Writer, ShortFormatDropsTheTypeWordOfHeadersOnly) {
  auto file = MakeFilledTree();
  // The second argument selects the short format, which must keep one line per long-format line so
  // the same indices compare against kFilledTreeLines.
  const StringList lines = WrittenLines(*file, true);
  ASSERT_EQ(lines.size(), kFilledTreeLines.size());
  EXPECT_EQ(lines[0], u"Test File");
  EXPECT_EQ(lines[5], u"  Sections");
  EXPECT_EQ(lines[7], u"    Item( 0 )");
  EXPECT_EQ(lines[31], u"  Notes");
  EXPECT_EQ(lines[35], u"  End Memo");
  // Only opening headers lose their type word, as indices 0, 5, 7 and 31 show; closing lines such
  // as End Memo and End File keep it, and value lines like index 1 are unchanged.
  EXPECT_EQ(lines[36], u"End File");
  EXPECT_EQ(lines[1], kFilledTreeLines[1]);
}

TEST(Writer, ValuesAndCommentsAsWritten) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  // Every case changes the same root and then writes one property alone, in table order, so each
  // change must set all the state its expected line depends on.
  struct Case {
    const char* name;
    std::function<void()> change;
    tZolBaseProperty* property;
    const char16_t* line;
  } cases[] = {
      {"empty text keeps its trailing blank", [&] { file->Label->SetValue(u""); }, file->Label, u"Label = "},
      {"text with a comment", [&] { file->Label->SetValue(u"x"), file->Label->SetComment(u"why"); }, file->Label,
       u"Label = x// why"},
      {"canonical integer", [&] { file->Count->SetValue(u"5"); }, file->Count, u"Count = 5"},
      {"leading zeros get the canonical form", [&] { file->Count->SetValue(u"007"); }, file->Count,
       u"Count = 007// 7"},
      {"empty integer reads as 0", [&] { file->Count->SetValue(u""); }, file->Count, u"Count = // 0"},
      {"unknown enumeration text stays", [&] { file->Shape->SetValue(u"sh_Oval"); }, file->Shape,
       u"Shape = sh_Oval"},
  };
  // An integer whose text is not canonical keeps that text and gets the canonical number as a
  // comment right after it: 007 is written as 'Count = 007// 7', and empty text as 'Count = // 0'.
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(WrittenLines(*c.property), StringList{c.line}) << c.name;
  }
}

TEST(Writer, BlockHeadersCarryIndexValueAndActiveChild) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  auto* block = tZolBaseProperty::MakeIndexed<tZolCompoundProperty>(u"2", u"Block", file.get());
  tZolBaseProperty::Make<tZolTextProperty>(u"Inner", block);
  block->SetValue(u"v");
  block->SetActiveChild(3);
  EXPECT_EQ(WrittenLines(*block), (StringList{u"Object Block( 2 ) = v", u"  Active Child = 3", u"  Inner = ",
                                              u"End Object"}));
  // Setting the active child to -1 and the index and value to empty drops each part of the header:
  // no Active Child line, no brackets and no ' = '.
  block->SetActiveChild(-1);
  block->SetIndex(u"");
  block->SetValue(u"");
  EXPECT_EQ(WrittenLines(*block), (StringList{u"Object Block", u"  Inner = ", u"End Object"}));
  // An empty memo still writes its opening and closing lines.
  EXPECT_EQ(WrittenLines(*file->Notes), (StringList{u"Memo Notes", u"End Memo"}));
}

TEST(Writer, PropertiesThatAreNotStoredAreSkippedWithTheirChildren) {
  auto file = MakeFilledTree();
  file->Sections->SetStored(false);
  file->Label->SetStored(false);
  // Dropping Sections removes its whole subtree, while the memo's comment lines still come out.
  const StringList lines = WrittenLines(*file);
  EXPECT_EQ(lines, (StringList{u"File Test File", u"  Count = -12", u"  Flag = TRUE", u"  Shape = sh_Round_Box",
                               u"  Memo Notes", u"    // first line", u"    // ", u"    //   indented \u00E9",
                               u"  End Memo", u"End File"}));
}

TEST(Writer, APointerWritesItsTargetAsItIsNow) {
  auto file = MakeFilledTree();
  tZolPointer& pointer = *file->Sections->Section(0).Entries->ItemAs<tEntry>(0).Section;
  file->Sections->MoveItem(1, 0);  // the target is renumbered to 0
  // The pointer writes the index its target has at write time, not the one it had when it was set.
  EXPECT_EQ(WrittenLines(pointer), StringList{u"Section = Item( 0 )"});
  pointer.SetTarget(nullptr);
  // With no target the pointer writes no line at all, yet writing still clears its Modified flag.
  EXPECT_EQ(WrittenLines(pointer), StringList{});
  EXPECT_FALSE(pointer.Modified());
}

TEST(Writer, SaveWritesWindows1252WithCrLfAndClearsModified) {
  TempFolder dir;
  auto file = MakeFilledTree();
  EXPECT_TRUE(file->SaveAs(PathOf(dir, "tree.tst")));
  EXPECT_EQ(file->FileName(), PathOf(dir, "tree.tst"));
  EXPECT_FALSE(file->Modified());
  EXPECT_EQ(file->LineBuffer(), nullptr);
  const std::string bytes = dir.Read("tree.tst");
  EXPECT_EQ(bytes, FileBytes(kFilledTreeLines));
  // U+00E9 is stored as the single Windows-1252 byte 0xE9, and every line ends in CR LF.
  EXPECT_NE(bytes.find("indented \xE9\r\n  End Memo"), std::string::npos);
  // 'End File\r\n' is 10 bytes, so the file ends with exactly one line break after its last line.
  EXPECT_EQ(bytes.substr(bytes.size() - 10), "End File\r\n");

  file->Label->SetValue(u"again");
  // Save reuses the name SaveAs stored, so the second write lands in the same file.
  EXPECT_TRUE(file->Save());
  EXPECT_NE(dir.Read("tree.tst").find("Label = again\r\n"), std::string::npos);
}

TEST(Writer, SavingWithoutFileNameOnlyClearsModified) {
  auto file = MakeFilledTree();
  std::vector<String> names;
  // With no file name the hook receives an empty name; it runs once the line buffer exists but
  // before the lines are built, so the value it sets is written and its Modified flag is cleared
  // with the rest.
  file->OnBeforeSave = [&](tZolFileProperty& f, bool&, const String& name) {
    names.push_back(name);
    file->Label->SetValue(u"set before the lines are built");
    EXPECT_NE(f.LineBuffer(), nullptr);
  };
  EXPECT_TRUE(file->Save());
  EXPECT_FALSE(file->Modified());
  EXPECT_EQ(names, std::vector<String>{u""});
  EXPECT_EQ(file->Label->GetValue(), u"set before the lines are built");
  EXPECT_FALSE(file->Label->Modified());
}

TEST(Writer, AFileThatCannotBeWrittenRaisesAndReleasesTheBuffer) {
  TempFolder dir;
  auto file = MakeFilledTree();
  // The missing folder makes only the disk step fail; the TalvexError still leaves no line buffer
  // behind.
  EXPECT_THROW(file->SaveAs(PathOf(dir, "missing-folder/tree.tst")), TalvexError);
  EXPECT_EQ(file->LineBuffer(), nullptr);
  EXPECT_FALSE(file->Modified());  // the lines were built before the disk was reached
}

TEST(Writer, AValueThatIsNoIntegerStopsTheSaveAndLeavesTheFile) {
  TempFolder dir;
  auto file = MakeFilledTree();
  file->SaveAs(PathOf(dir, "tree.tst"));
  const std::string before = dir.Read("tree.tst");
  // Lines are built before the disk is written, so an invalid integer fails the save while the
  // file from the first SaveAs stays byte for byte.
  file->Count->SetValue(u"twelve");
  try {
    file->Save();
    FAIL() << "no exception";
  } catch (const TalvexError& e) {
    EXPECT_EQ(e.Message(), u"'twelve' is not a valid integer value");
  }
  EXPECT_EQ(dir.Read("tree.tst"), before);
  EXPECT_EQ(file->LineBuffer(), nullptr);
}

TEST(Writer, QuerySaveSavesAModifiedTreeWithoutAsking) {
  TempFolder dir;
  auto file = MakeFilledTree();
  file->SetFileName(PathOf(dir, "tree.tst"));
  file->SetModified(false);
  // An unmodified tree needs no save: QuerySave returns true and writes nothing.
  EXPECT_TRUE(file->QuerySave());
  EXPECT_FALSE(dir.Exists("tree.tst"));
  file->Label->SetValue(u"changed");
  // A modified tree with a file name is saved straight away, with no prompt, and is unmodified
  // afterwards.
  EXPECT_TRUE(file->QuerySave());
  EXPECT_TRUE(dir.Exists("tree.tst"));
  EXPECT_FALSE(file->Modified());
}

struct FakeCaption : tZolCaptionControl {
  String caption;
  void SetCaption(const String& text) override { caption = text; }
};

TEST(Writer, TheTitleFollowsFileNameAndModified) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  FakeCaption title;
  file->SetTitleControl(&title);
  file->SetTitlePrefix(u"Rules");
  file->SetModified(false);
  // The title is the prefix, ' - ' and the file's name, with '<No Name>' when the name is empty.
  EXPECT_EQ(title.caption, u"Rules - <No Name>");
  file->SetFileName(u"/some/folder/style.tvx");
  file->Label->SetValue(u"x");
  // Only the base name of the path appears, and a modified tree adds ' *'.
  EXPECT_EQ(title.caption, u"Rules - style.tvx *");
  file->OnTranslate = [](const String& text) { return u"?" + text; };
  file->SetFileName(u"");
  file->SetModified(false);
  // OnTranslate is applied to the No Name text inside the angle brackets, not to the prefix.
  EXPECT_EQ(title.caption, u"Rules - <?No Name>");
}

// Logs every call; QuerySave and the nameless Open return false so the test can tell the file
// passes the dialog's results through.
struct FakeDialog : tZolSaveDialogHook {
  std::vector<std::string> calls;
  bool modified = false;
  bool SaveFile(const String& name) override { return calls.push_back("save " + ToUtf8(name)), true; }
  bool SaveAs(const String& name) override { return calls.push_back("saveas " + ToUtf8(name)), true; }
  bool QuerySave() override { return calls.push_back("query"), false; }
  bool OpenFile(const String& name) override { return calls.push_back("open " + ToUtf8(name)), true; }
  bool Open() override { return calls.push_back("open?"), false; }
  void SetModified(bool m) override { modified = m; }
};

TEST(Writer, AnAttachedSaveDialogTakesOverSavingAndOpening) {
  auto file = MakeFilledTree();
  FakeDialog dialog;
  file->SetSaveDialog(&dialog);
  // Attaching the dialog hands it the tree's current Modified state at once, and later changes
  // follow.
  EXPECT_TRUE(dialog.modified);  // attached to a modified tree
  file->SetModified(false);
  EXPECT_FALSE(dialog.modified);
  file->SetFileName(u"a.tvx");
  file->Label->SetValue(u"changed");
  EXPECT_TRUE(dialog.modified);
  EXPECT_TRUE(file->Save());
  // SaveAs with an empty name reaches the dialog with the current file name a.tvx.
  EXPECT_TRUE(file->SaveAs(u""));
  EXPECT_TRUE(file->SaveAs(u"b.tvx"));
  EXPECT_FALSE(file->QuerySave());
  EXPECT_TRUE(file->Open(u"c.tvx"));
  // Open with an empty name calls the dialog's nameless Open, whose false comes back unchanged.
  EXPECT_FALSE(file->Open(u""));
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"save a.tvx", "saveas a.tvx", "saveas b.tvx", "query",
                                                    "open c.tvx", "open?"}));
  EXPECT_EQ(file->Label->GetValue(), u"changed");  // the dialog does the work, not the file
  EXPECT_FALSE(file->IsUpdating());
}

}  // namespace
