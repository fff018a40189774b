// Item arrays: growing, shrinking, inserting, deleting, moving, their change records, and
// their "Max" line when written and read.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Error.h"
#include "tests/persistence/TestTree.h"

namespace {

// The titles of the sections, each followed by its index text: "A0 B1".
std::string Titles(const tSectionArray& sections) {
  std::string titles;
  for (int i = 0; i < sections.ChildCount(); ++i) {
    if (!titles.empty()) titles += ' ';
    // The index text comes from the item itself, not from i, so an item read with its own number
    // shows it, as "h7" in second place. An empty title leaves only the index: a blank item at the
    // front reads "0".
    titles += ToUtf8(sections.Section(i).Title->GetValue() + sections.Item(i)->Index());
  }
  return titles;
}

std::unique_ptr<tTestFile> TreeWithSections(std::initializer_list<const char16_t*> titles) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  // Three titles give SetMaxIndex(2), which makes items 0, 1 and 2 before their titles are set.
  file->Sections->SetMaxIndex(static_cast<int>(titles.size()) - 1);
  int i = 0;
  for (const char16_t* title : titles) file->Sections->Section(i++).Title->SetValue(title);
  // Cleared so that each test sees only the modified flag its own steps set.
  file->SetModified(false);
  return file;
}

TEST(Arrays, SetMaxIndexGrowsAndShrinksAtTheEnd) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  std::vector<std::string> log;
  file->OnUndoRecord = [&](tZolBaseProperty&, int code, const String& text) {
    log.push_back("undo " + std::to_string(code) + " " + ToUtf8(text));
  };
  file->OnBeforeChange = [&](tZolBaseProperty& p, int code, const String& text) {
    if (&p == file->Sections) log.push_back("before " + std::to_string(code) + " " + ToUtf8(text));
  };
  file->OnAfterChange = [&](tZolBaseProperty& p, int code, const String& text) {
    if (&p == file->Sections) log.push_back("after " + std::to_string(code) + " " + ToUtf8(text));
  };
  // Growing from empty: one before-change with the old max -1, one undo record with code 3 per new
  // index 0, 1, 2, then one after-change with the new max 2. The before and after handlers keep
  // only the array's own notices.
  file->Sections->SetMaxIndex(2);
  EXPECT_EQ(log, (std::vector<std::string>{"before 2 -1", "undo 3 0", "undo 3 1", "undo 3 2", "after 2 2"}));
  ASSERT_EQ(file->Sections->ChildCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(file->Sections->Item(i)->Name(), u"Item");
    EXPECT_EQ(file->Sections->Item(i)->Index(), IntToStr(i));
  }
  EXPECT_EQ(file->Sections->MaxIndex(), 2);
  // The last item added becomes the active child.
  EXPECT_EQ(file->Sections->GetActiveChild(), 2);
  EXPECT_TRUE(file->Sections->Modified());

  std::vector<String> deleted;
  file->Sections->OnDelete = [&](tZolBaseProperty& item) { deleted.push_back(item.Index()); };
  // Shrinking to -1 deletes from the end, so OnDelete sees indices 2, 1, 0 in that order.
  file->Sections->SetMaxIndex(-1);
  EXPECT_EQ(deleted, (std::vector<String>{u"2", u"1", u"0"}));
  EXPECT_EQ(file->Sections->ChildCount(), 0);
  EXPECT_EQ(file->Sections->MaxIndex(), -1);
}

TEST(Arrays, InsertItemPutsTheNewItemInPlaceAndRenumbers) {
  auto file = TreeWithSections({u"A", u"B", u"C"});
  tZolBaseProperty* added = nullptr;
  file->Sections->OnAdd = [&](tZolBaseProperty& item) { added = &item; };
  // The new item is blank and takes index 0, and A, B and C move up by one. The array makes the
  // new item its active child and passes it to OnAdd.
  tZolBaseProperty* item = file->Sections->InsertItem(0);
  EXPECT_EQ(Titles(*file->Sections), "0 A1 B2 C3");
  EXPECT_EQ(file->Sections->Item(0), item);
  EXPECT_EQ(added, item);
  EXPECT_EQ(file->Sections->GetActiveChild(), 0);
  EXPECT_EQ(file->Sections->MaxIndex(), 3);

  file->SetModified(false);
  file->Sections->InsertItem(4);  // at the end: nothing moves, but the tree has changed
  EXPECT_EQ(Titles(*file->Sections), "0 A1 B2 C3 4");
  EXPECT_TRUE(file->Modified());
}

TEST(Arrays, MoveItemShufflesAndRenumbers) {
  struct Case {
    int from, to;
    const char* titles;
  } cases[] = {{0, 2, "B0 C1 A2"}, {2, 0, "C0 A1 B2"}, {1, 2, "A0 C1 B2"}, {1, 1, "A0 B1 C2"}};
  for (const auto& c : cases) {
    auto file = TreeWithSections({u"A", u"B", u"C"});
    std::vector<std::string> records;
    file->OnUndoRecord = [&](tZolBaseProperty&, int code, const String& text) {
      records.push_back(std::to_string(code) + ":" + ToUtf8(text));
    };
    int moves = 0;
    file->Sections->OnMove = [&](int, int) { ++moves; };
    file->Sections->MoveItem(c.from, c.to);
    EXPECT_EQ(Titles(*file->Sections), c.titles) << c.from << "->" << c.to;
    EXPECT_EQ(moves, 1);
    // A move onto its own place still calls OnMove once, but it records nothing and leaves the
    // tree unmodified. Any other move records two entries: code 9 with the target index, then code
    // 10 with the source.
    EXPECT_EQ(file->Modified(), c.from != c.to);
    const std::vector<std::string> expected =
        c.from == c.to ? std::vector<std::string>{}
                       : std::vector<std::string>{"9:" + std::to_string(c.to), "10:" + std::to_string(c.from)};
    EXPECT_EQ(records, expected);
  }
}

TEST(Arrays, DeleteItemReportsTheNewSizeAndIgnoresFailingSizeHandlers) {
  auto file = TreeWithSections({u"A", u"B", u"C"});
  int max = -5, count = -5, changes = 0;
  file->Sections->OnMaxChanged = [&](int m) {
    max = m;
    // Both size handlers throw, yet the test expects the delete to finish with their values
    // delivered, so DeleteItem must not let their exceptions through.
    throw TalvexError("ignored");
  };
  file->Sections->OnCountChanged = [&](int c) {
    count = c;
    throw std::runtime_error("ignored too");
  };
  file->Sections->OnChange = [&](tZolBaseProperty&, tZolBaseProperty*) { ++changes; };
  // Deleting B renumbers C to 1. The size handlers get the new max 1 and count 2, and OnChange
  // runs once.
  file->Sections->DeleteItem(1);
  EXPECT_EQ(Titles(*file->Sections), "A0 C1");
  EXPECT_EQ(max, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(file->Sections->MaxIndex(), 1);
  EXPECT_TRUE(file->Modified());
  // An index past the last item throws rather than doing nothing.
  EXPECT_THROW(file->Sections->DeleteItem(5), TalvexError);
}

TEST(Arrays, UndoAndRedoOfItemRecords) {
  auto file = TreeWithSections({u"A", u"B", u"C"});
  std::vector<std::string> redo;
  file->OnRedoRecord = [&](tZolBaseProperty&, int code, const String& text) {
    redo.push_back(std::to_string(code) + ":" + ToUtf8(text));
  };
  // Undoing append "2" removes C. Undoing delete "1" then inserts a blank item at 1 and pushes B
  // to 2.
  file->Sections->Undo(zc_ItemAppended, u"2");  // undo an append: the item goes again
  EXPECT_EQ(Titles(*file->Sections), "A0 B1");
  file->Sections->Undo(zc_ItemDeleted, u"1");  // undo a delete: an item comes back in place
  EXPECT_EQ(Titles(*file->Sections), "A0 1 B2");
  // The insert is recorded with the move that puts the new item in place.
  EXPECT_EQ(redo, (std::vector<std::string>{"5:2", "4:1", "9:1", "10:2"}));
  // Redoing the insert at 1 removes the blank item again, which leaves A0 B1.
  file->Sections->Redo(zc_ItemInserted, u"1");
  EXPECT_EQ(Titles(*file->Sections), "A0 B1");
  file->Sections->Redo(zc_ActiveChild, u"0");
  EXPECT_EQ(file->Sections->GetActiveChild(), 0);
}

TEST(Arrays, ClearKeepsItemsUnlessClearEmpties) {
  auto file = TreeWithSections({u"A", u"B"});
  // Without ClearEmpties, Clear keeps the items and only empties their content, so the titles
  // vanish but indices 0 and 1 stay.
  file->Sections->Clear();
  EXPECT_EQ(Titles(*file->Sections), "0 1");
  file->Sections->SetClearEmpties(true);
  file->Sections->Clear();
  EXPECT_EQ(file->Sections->ChildCount(), 0);
}

TEST(Arrays, WriteShowsMaxAndTheActiveChildWhenAsked) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  // An empty array still writes its Max line, as -1.
  EXPECT_EQ(WrittenLines(*file->Sections),
            (StringList{u"ObjectArray Sections", u"  Max = -1", u"End ObjectArray"}));
  file->Sections->SetWriteActiveChild(true);
  file->Sections->SetMaxIndex(0);
  // With WriteActiveChild on, the Active Child line comes before Max, and each item writes all its
  // fields, defaults included.
  EXPECT_EQ(WrittenLines(*file->Sections),
            (StringList{u"ObjectArray Sections", u"  Active Child = 0", u"  Max = 0", u"  Object Item( 0 )",
                        u"    Title = ", u"    Size = 0", u"    ObjectArray Entries", u"      Max = -1",
                        u"    End ObjectArray", u"  End Object", u"End ObjectArray"}));
}

// Reads the body of the sections array from lines (its header already taken).
bool ReadSections(tTestFile& file, const StringList& body, tErrorList& errors) {
  // The body starts at index 0 because the header line is not part of it. Read moves lineIndex
  // past the lines it takes.
  int lineIndex = 0;
  return file.Sections->Read(body, lineIndex, &errors);
}

TEST(Arrays, ReadWithMaxLineResizesFirst) {
  auto file = TreeWithSections({u"A", u"B", u"C"});
  tErrorList errors;
  // Max = 1 drops C before the items are read, and the Item( 1 ) block then overwrites B's title
  // with b.
  EXPECT_TRUE(ReadSections(*file, {u"Max = 1", u"Object Item( 1 )", u"Title = b", u"End Object", u"End ObjectArray"},
                           errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Titles(*file->Sections), "A0 b1");
  EXPECT_EQ(file->Sections->MaxIndex(), 1);

  // Growing through Max adds blank items 2 and 3. Like the Active Child line, what Read sets
  // leaves the array unmodified.
  EXPECT_TRUE(ReadSections(*file, {u"Active Child = 0", u"Max = 3", u"End ObjectArray"}, errors));
  EXPECT_EQ(Titles(*file->Sections), "A0 b1 2 3");
  EXPECT_EQ(file->Sections->GetActiveChild(), 0);
  EXPECT_FALSE(file->Sections->Modified());
}

TEST(Arrays, ReadWithoutMaxLineCountsTheItemsAndWarns) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  tErrorList errors;
  EXPECT_TRUE(ReadSections(*file,
                           {u"Object Item( 0 )", u"Title = a", u"End Object", u"Item( 7 )", u"Title = h", u"End Object",
                            u"Object Item", u"Title = i", u"End Object", u"End ObjectArray"},
                           errors));
  ASSERT_EQ(errors.size(), 1u);
  // The warning carries index 10, one past the End ObjectArray line at index 9.
  EXPECT_EQ(errors[0].LineIndex, 10);
  EXPECT_EQ(errors[0].Message, u"Warning - array size not specified. Will be calculated");
  // The item numbered 7 stays last with its index text; a line without index takes the next place.
  EXPECT_EQ(Titles(*file->Sections), "a0 h7 i2");
  EXPECT_EQ(file->Sections->MaxIndex(), 2);
  // Every item read is written back.
  StringList lines = WrittenLines(*file->Sections);
  EXPECT_EQ(lines[1], u"  Max = 2");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), u"  End Object"), 3);
}

TEST(Arrays, StrayLinesInAnArrayBlockAreNoError) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  tErrorList errors;
  // Stray = 1 becomes a child named Stray even though Max says the array is empty, and no error is
  // reported.
  EXPECT_TRUE(ReadSections(*file, {u"Max = -1", u"Stray = 1", u"End ObjectArray"}, errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(file->Sections->ChildCount(), 1);
  EXPECT_EQ(file->Sections->Item(0)->Name(), u"Stray");
}

// A plain array inside a file of its own: items come only from their lines.
class tPlainFile : public tZolFileProperty {
 public:
  tZolArrayProperty* Values;

 protected:
  // A plain array is made with no item class, which is why AddItem cannot create a child.
  tPlainFile() : tZolFileProperty(u"Plain"), Values(Make<tZolArrayProperty>(u"Values", this)) {}
};

TEST(Arrays, APlainArrayHasNoItemFactoryButReadsAndWritesItsItems) {
  auto file = tZolBaseProperty::MakeRoot<tPlainFile>();
  try {
    file->Values->AddItem();
    FAIL() << "no exception";
  } catch (const TalvexError& e) {
    EXPECT_EQ(e.Message(), u"Unable to create child");
  }
  const StringList lines = {u"File Plain",  u"  Array Values", u"    Max = 1", u"    Item( 0 ) = first",
                            u"    Item( 1 ) = second", u"  End Array", u"End File"};
  // Starting at 1 skips the "File Plain" header, so Read begins at the file's first member.
  // Writing the file back must then give every line unchanged.
  int lineIndex = 1;
  tErrorList errors;
  EXPECT_TRUE(file->Read(lines, lineIndex, &errors));
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(file->Values->MaxIndex(), 1);
  EXPECT_EQ(file->Values->Item(1)->GetValue(), u"second");
  EXPECT_EQ(WrittenLines(*file), lines);

  // A shorter "Max" drops the surplus items.
  const StringList shorter = {u"  Array Values", u"    Max = 0", u"    Item( 0 ) = only", u"  End Array", u"End File"};
  // This read starts at the array's own header line, and its Max = 0 drops the second item before
  // Item( 0 ) replaces the first value.
  lineIndex = 0;
  EXPECT_TRUE(file->Read(shorter, lineIndex, &errors));
  EXPECT_EQ(file->Values->ChildCount(), 1);
  EXPECT_EQ(file->Values->Item(0)->GetValue(), u"only");
}

TEST(Arrays, APlainArrayUndoesAMoveFromItsTwoRecords) {
  auto file = tZolBaseProperty::MakeRoot<tPlainFile>();
  int lineIndex = 0;
  // The read runs with a null error list.
  file->Values->Read({u"Item( 0 ) = a", u"Item( 1 ) = b", u"Item( 2 ) = c", u"End Array"}, lineIndex, nullptr);
  file->Values->MoveItem(0, 2);  // b c a: records 9 "2", then 10 "0"
  // The two records are undone in the order they were made, and together they put a, b, c back.
  file->Values->Undo(zc_MoveTo, u"2");
  file->Values->Undo(zc_MoveFrom, u"0");
  EXPECT_EQ(file->Values->Item(0)->GetValue(), u"a");
  EXPECT_EQ(file->Values->Item(2)->GetValue(), u"c");
}

}  // namespace
