// The property object model: construction, the change protocol, modified flags, conversions,
// enumerations, lookup and the update bracket.
#include <gtest/gtest.h>

#include "platform/Error.h"
#include "tests/persistence/TestTree.h"
#include "tests/ThrownMessage.h"

namespace {

// Every notification and record that reaches a property's handlers, as text.
struct EventLog {
  std::vector<std::string> events;

  // Installs a handler on each of the property's five events and replaces any handler it had. The
  // lambdas capture this, so the log must outlive every change made to the property.
  void Attach(tZolBaseProperty& property) {
    // Builds one text-event handler per kind. kind points to a string literal, which lives for the
    // whole program, so the captured pointer stays valid after Attach returns.
    auto record = [this](const char* kind) {
      // Each entry reads as kind, property name, numeric code and quoted text. For example,
      // "before Label 1 ''" is the before-notification of Label's first change.
      return [this, kind](tZolBaseProperty& p, int code, const String& text) {
        events.push_back(std::string(kind) + " " + ToUtf8(p.Name()) + " " + std::to_string(code) + " '" +
                         ToUtf8(text) + "'");
      };
    };
    property.OnBeforeChange = record("before");
    property.OnAfterChange = record("after");
    property.OnUndoRecord = record("undo");
    property.OnRedoRecord = record("redo");
    // The second argument is the property whose change caused the notification. It may be null,
    // which the log shows as "-".
    property.OnChange = [this](tZolBaseProperty&, tZolBaseProperty* by) {
      events.push_back("changed " + ToUtf8(by ? by->Name() : u"-"));
    };
  }
};

// A tree made by MakeRoot starts with initial texts: an empty text, "0" for an integer, "FALSE"
// for a boolean, and the first identifier for an enumeration. It has no items and no active child,
// and no flag is set.
TEST(Properties, NewTreeHoldsInitialValuesAndIsNotModified) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  EXPECT_EQ(file->Label->GetValue(), u"");
  EXPECT_EQ(file->Count->GetValue(), u"0");
  EXPECT_EQ(file->Flag->GetValue(), u"FALSE");
  EXPECT_EQ(file->Shape->GetValue(), u"sh_None");
  // Shape's range 0..3 spans the four members that later tests show as "None", "Round Box",
  // "Square" and "Plain".
  EXPECT_EQ(file->Shape->GetMinValue(), 0);
  EXPECT_EQ(file->Shape->GetMaxValue(), 3);
  // MaxIndex -1 means the array holds no item.
  EXPECT_EQ(file->Sections->MaxIndex(), -1);
  EXPECT_EQ(file->GetActiveChild(), -1);
  EXPECT_FALSE(file->Modified());
  EXPECT_FALSE(file->Count->Modified());
  EXPECT_FALSE(file->IsConstructing());
  EXPECT_FALSE(file->IsUpdating());
}

TEST(Properties, ANewItemSendsNoRecordsForItsInitialValues) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  EventLog log;
  log.Attach(*file);
  // Appends one item to the array, whose children start at their initial values.
  file->Sections->AddItem();
  // Only the append itself is recorded; the item's cleared children report nothing but Changed.
  std::vector<std::string> records;
  // rfind with position 0 tests for a prefix, so this keeps every entry except the Changed ones.
  for (const auto& e : log.events)
    if (e.rfind("changed", 0) != 0) records.push_back(e);
  // The append sends exactly one undo record, with code 3 and text '0'. Setting the new item's
  // children to their initial values sends no record at all.
  EXPECT_EQ(records, std::vector<std::string>{"undo Sections 3 '0'"});
  EXPECT_EQ(file->Sections->Section(0).Size->GetValue(), u"0");
  // The new item is not marked, but the root is, because the append changed the array.
  EXPECT_FALSE(file->Sections->Section(0).Modified());
  EXPECT_TRUE(file->Modified());
}

TEST(Properties, SetValueRunsTheChangeProtocolOnlyForANewText) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  EventLog log;
  log.Attach(*file);
  // The order is: before with the old text, undo record with the old text, Changed, then after
  // with the new text. Code 1 marks a value change.
  file->Label->SetValue(u"x");
  EXPECT_EQ(log.events, (std::vector<std::string>{"before Label 1 ''", "undo Label 1 ''", "changed Label",
                                                  "after Label 1 'x'"}));
  EXPECT_TRUE(file->Label->Modified());

  // Clears every flag in the tree. This lets the repeated SetValue below show that it sets no
  // flag.
  file->SetModified(false);
  log.events.clear();
  // The text equals the current one, so no handler runs and no flag is set.
  file->Label->SetValue(u"x");
  EXPECT_TRUE(log.events.empty());
  EXPECT_FALSE(file->Label->Modified());
  EXPECT_FALSE(file->Modified());
}

TEST(Properties, UndoReportsToRedoAndRedoReportsToUndo) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  file->Label->SetValue(u"new");
  EventLog log;
  log.Attach(*file);
  // Undo with zc_Value installs the old text and reports the replaced text as a redo record. Only
  // Changed follows; there is no before or after.
  file->Label->Undo(zc_Value, u"old");
  EXPECT_EQ(file->Label->GetValue(), u"old");
  EXPECT_EQ(log.events, (std::vector<std::string>{"redo Label 1 'new'", "changed Label"}));
  // The undoing state holds only while Undo runs.
  EXPECT_FALSE(file->Label->Undoing());

  log.events.clear();
  // Redo runs the same protocol as SetValue, so it records the replaced text for undo.
  file->Label->Redo(zc_Value, u"new");
  EXPECT_EQ(log.events, (std::vector<std::string>{"before Label 1 'old'", "undo Label 1 'old'", "changed Label",
                                                  "after Label 1 'new'"}));
  file->Label->Undo(zc_ItemDeleted, u"0");  // not a value record: nothing
  EXPECT_EQ(file->Label->GetValue(), u"new");
}

// A record goes to the first handler found going up, here the section's, and no further.
// Notifications go on up to the root.
TEST(Properties, UndoRecordsStopAtTheNearestHandlerNotificationsReachTheRoot) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  // SetMaxIndex(0) makes exactly one item, Section(0).
  file->Sections->SetMaxIndex(0);
  EventLog rootLog, sectionLog;
  rootLog.Attach(*file);
  sectionLog.Attach(file->Sections->Section(0));
  file->Sections->Section(0).Title->SetValue(u"t");
  EXPECT_EQ(sectionLog.events, (std::vector<std::string>{"before Title 1 ''", "undo Title 1 ''", "changed Title",
                                                         "after Title 1 't'"}));
  // The root sees no undo record because the section's handler already took it.
  EXPECT_EQ(rootLog.events,
            (std::vector<std::string>{"before Title 1 ''", "changed Title", "after Title 1 't'"}));
}

TEST(Properties, ModifiedMarksEveryOwnerAndClearingTheRootClearsTheTree) {
  auto file = MakeFilledTree();
  // Starts from a clean tree so that only the one change below marks anything.
  file->SetModified(false);
  tSection& section = file->Sections->Section(0);
  tEntry& entry = section.Entries->ItemAs<tEntry>(1);
  std::vector<std::string> changes;
  // Runs on the root only when its own flag changes state, not once for each change below it.
  file->OnModifiedChange = [&](tZolBaseProperty&, bool m) { changes.push_back(m ? "set" : "cleared"); };

  entry.Note->SetValue(u"changed");
  // The flag is raised on every owner from the Note up to the root: entry, Entries, section,
  // Sections and file.
  for (tZolBaseProperty* p : std::initializer_list<tZolBaseProperty*>{entry.Note, &entry, section.Entries, &section,
                                                                       file->Sections, file.get()})
    EXPECT_TRUE(p->Modified()) << ToUtf8(p->Name());
  // A sibling branch keeps its flag.
  EXPECT_FALSE(file->Label->Modified());

  entry.SetModified(false);  // clears its subtree, leaves its owners
  EXPECT_FALSE(entry.Note->Modified());
  EXPECT_TRUE(section.Modified());

  file->SetModified(false);
  // Clearing the root reaches every descendant, including items and their arrays.
  EXPECT_FALSE(section.Modified());
  EXPECT_FALSE(section.Entries->Modified());
  EXPECT_EQ(changes, (std::vector<std::string>{"set", "cleared"}));
}

// With SetStored(false) the value still changes, but the flag stays down, even when
// SetModified(true) is called directly.
TEST(Properties, APropertyThatIsNotStoredNeverBecomesModified) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  file->Label->SetStored(false);
  file->Label->SetValue(u"x");
  EXPECT_EQ(file->Label->GetValue(), u"x");
  EXPECT_FALSE(file->Label->Modified());
  EXPECT_FALSE(file->Modified());
  file->Label->SetModified(true);
  EXPECT_FALSE(file->Label->Modified());
}

TEST(Properties, BooleanAndIntegerConversions) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  struct Case {
    const char16_t* text;
    bool asBoolean;
  } booleans[] = {{u"TRUE", true}, {u"true", false}, {u"True", false}, {u"FALSE", false}, {u"", false}};
  for (const auto& c : booleans) {
    file->Flag->SetValue(c.text);
    EXPECT_EQ(file->Flag->GetAsBoolean(), c.asBoolean) << ToUtf8(c.text);
  }

  struct IntCase {
    const char16_t* text;
    int value;
    const char16_t* comment;
  } integers[] = {{u"5", 5, u""}, {u"", 0, u"0"}, {u"007", 7, u"7"}, {u"-3", -3, u""}, {u"+4", 4, u"4"}};
  for (const auto& c : integers) {
    file->Count->SetValue(c.text);
    EXPECT_EQ(file->Count->GetAsInteger(), c.value) << ToUtf8(c.text);
    EXPECT_EQ(file->Count->GetComment(), c.comment) << ToUtf8(c.text);
  }
  file->Count->SetValue(u"12");
  // An explicit comment replaces the derived one.
  file->Count->SetComment(u"dozen");
  EXPECT_EQ(file->Count->GetComment(), u"dozen");
  // SetValue accepts any text. The check happens only when the text is read as an integer, which
  // throws.
  file->Count->SetValue(u"abc");
  EXPECT_EQ(ThrownMessage([&] { file->Count->GetAsInteger(); }), "'abc' is not a valid integer value");
}


// An enumeration whose identifiers have no underscore, or one.
enum class tPlain { Alpha, be_ta };
// An enumeration with two identifiers that differ in case only.
enum class tCased { ca_Low, CA_LOW, ca_Other };
}  // namespace
template <>
struct tZolEnumInfo<tPlain> {
  // Position in this list gives the ordinal: Alpha is 0 and be_ta is 1.
  static constexpr tZolEnumMember<tPlain> Members[] = {{tPlain::Alpha, u"Alpha"}, {tPlain::be_ta, u"be_ta"}};
};
template <>
struct tZolEnumInfo<tCased> {
  // ca_Low and CA_LOW differ only in case. Since lookup ignores case, the tests show which of the
  // two wins.
  static constexpr tZolEnumMember<tCased> Members[] = {
      {tCased::ca_Low, u"ca_Low"}, {tCased::CA_LOW, u"CA_LOW"}, {tCased::ca_Other, u"ca_Other"}};
};
namespace {

TEST(Properties, EnumerationConvertsIdentifiers) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  tZolEnum<tShape>& shape = *file->Shape;
  struct Case {
    const char16_t* text;
    int ordinal;
  } cases[] = {{u"sh_Square", 2}, {u"SH_SQUARE", 2}, {u"sh_plain", 3}, {u"bogus", -1}, {u"", -1}};
  for (const auto& c : cases) {
    shape.SetValue(c.text);
    EXPECT_EQ(shape.GetAsInteger(), c.ordinal) << ToUtf8(c.text);
  }
  shape.SetAsInteger(1);
  EXPECT_EQ(shape.GetValue(), u"sh_Round_Box");
  shape.SetAsEnum(tShape::sh_Plain);
  EXPECT_EQ(shape.GetValue(), u"sh_Plain");
  // An ordinal outside the members sets the empty text.
  shape.SetAsInteger(9);
  EXPECT_EQ(shape.GetValue(), u"");

  // The display text drops everything up to and including the first underscore, then turns the
  // remaining underscores into spaces: "sh_Round_Box" becomes "Round Box". An ordinal that is out
  // of range gives "".
  EXPECT_EQ(shape.IntToDisplayText(0), u"None");
  EXPECT_EQ(shape.IntToDisplayText(1), u"Round Box");
  EXPECT_EQ(shape.IntToDisplayText(7), u"");
  // A standalone enumeration needs MakeRoot with a null owner.
  auto plain = tZolBaseProperty::MakeRoot<tZolEnum<tPlain>>(u"Plain", nullptr);
  // An identifier with no underscore is shown unchanged.
  EXPECT_EQ(plain->IntToDisplayText(0), u"Alpha");
  EXPECT_EQ(plain->IntToDisplayText(1), u"ta");
  // The handler is applied to the display text after the prefix is cut, so it gets "ta".
  plain->OnTranslate = [](const String& text) { return u"[" + text + u"]"; };
  EXPECT_EQ(plain->IntToDisplayText(1), u"[ta]");
}

TEST(Properties, EnumerationOrdinalFollowsEveryChangeOfTheText) {
  auto cased = tZolBaseProperty::MakeRoot<tZolEnum<tCased>>(u"Cased", nullptr);
  const std::pair<const char16_t*, int> cases[] = {
      {u"CA_LOW", 0}, {u"ca_low", 0}, {u"ca_Low", 0}, {u"CA_OTHER", 2}, {u"ca_Other", 2}};
  for (const auto& [text, ordinal] : cases) {
    cased->SetValue(text);
    EXPECT_EQ(cased->GetAsInteger(), ordinal) << ToUtf8(text);
  }
  // Undo and Clear change the text as well.
  cased->Undo(zc_Value, u"CA_LOW");
  EXPECT_EQ(cased->GetAsInteger(), 0);
  cased->SetAsInteger(2);
  // Clear sets member 0's identifier, so the ordinal is recomputed from that text as 0.
  cased->Clear();
  EXPECT_EQ(cased->GetValue(), u"ca_Low");
  EXPECT_EQ(cased->GetAsInteger(), 0);
}

TEST(Properties, AnEventIsEmptyUntilItHasAHandler) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  // Events behave like std::function: they test false while unassigned, and calling one then
  // throws bad_function_call.
  EXPECT_FALSE(file->OnChange);
  file->OnChange = tZolBaseProperty::tChangeEvent();  // an empty handler leaves it empty
  EXPECT_FALSE(file->OnChange);
  EXPECT_THROW(file->OnChange(*file, nullptr), std::bad_function_call);
  int calls = 0;
  file->OnChange = [&](tZolBaseProperty&, tZolBaseProperty*) { ++calls; };
  file->Label->SetValue(u"x");
  EXPECT_EQ(calls, 1);
  // Assigning nullptr detaches the handler, so the next change calls nothing.
  file->OnChange = nullptr;
  file->Label->SetValue(u"y");
  EXPECT_EQ(calls, 1);
}

TEST(Properties, EnumerationMapsItemIndexesOverTheAllowedMembers) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  tZolEnum<tShape>& shape = *file->Shape;
  // Bit n allows ordinal n. ItemIndexToValue returns the ordinal of the n-th allowed member and
  // throws for any item outside them.
  shape.SetAllowedMask(0b1010);  // ordinals 1 and 3
  EXPECT_EQ(shape.ItemIndexToValue(0), 1);
  EXPECT_EQ(shape.ItemIndexToValue(1), 3);
  EXPECT_EQ(ThrownMessage([&] { shape.ItemIndexToValue(2); }), "Index out of bounds for Shape");
  EXPECT_EQ(ThrownMessage([&] { shape.ItemIndexToValue(-1); }), "Index out of bounds for Shape");
  // An ordinal that is not allowed maps to the item of the nearest allowed ordinal below it, or -1
  // when there is none. So 2 gives 0 (ordinal 1), and 0 gives -1.
  const std::pair<int, int> valueToItem[] = {{-1, -1}, {0, -1}, {1, 0}, {2, 0}, {3, 1}};
  for (const auto& [value, item] : valueToItem) EXPECT_EQ(shape.ValueToItemIndex(value), item) << value;
  // The minimum also removes ordinals below it from the items. With only 3 left, item 0 is ordinal
  // 3 and ordinal 1 has no item.
  shape.SetMinValue(2);
  EXPECT_EQ(shape.ItemIndexToValue(0), 3);
  EXPECT_EQ(shape.ValueToItemIndex(1), -1);
  // Clear resets the mask to all bits and the minimum to 0, so item n is ordinal n again.
  shape.Clear();
  EXPECT_EQ(shape.AllowedMask(), 0xFFFFFFFFu);
  EXPECT_EQ(shape.GetMinValue(), 0);
  EXPECT_EQ(shape.ItemIndexToValue(2), 2);
}

// A combo box that remembers what it was told.
struct FakeList : tZolListControl {
  // These hold the last values the property pushed into the control, so the test can read them
  // back.
  StringList items;
  int itemIndex = -1;
  // visible starts false so the test can see the companion being shown.
  bool enabled = true, visible = false;
  // Counts rebuilds, since each rebuild begins with ClearItems.
  int clears = 0;
  bool Enabled() const override { return enabled; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetVisible(bool v) override { visible = v; }
  void ClearItems() override {
    items.clear();
    ++clears;
  }
  void AddItem(const String& text) override { items.push_back(text); }
  int ItemCount() const override { return static_cast<int>(items.size()); }
  int ItemIndex() const override { return itemIndex; }
  void SetItemIndex(int index) override { itemIndex = index; }
};

TEST(Properties, EnumerationOffersItsAllowedMembersThroughTheSelector) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  tZolEnum<tShape>& shape = *file->Shape;
  FakeList combo;
  FakeList companion;
  shape.Selector().SetLinkedComboBox(&combo);
  shape.SetCompanionControl(&companion);
  // The value change refreshes the linked combo: it lists the display text of each allowed member
  // and selects the item of the current ordinal.
  shape.SetAsEnum(tShape::sh_Square);
  EXPECT_EQ(combo.items, (StringList{u"None", u"Round Box", u"Square", u"Plain"}));
  EXPECT_EQ(combo.itemIndex, 2);
  // The companion is shown while the selector has items and hidden once it has none.
  EXPECT_TRUE(companion.visible);

  // This mask allows ordinals 2 and 3, so sh_Square, ordinal 2, becomes item 0.
  shape.SetAllowedMask(0b1100);
  EXPECT_EQ(combo.items, (StringList{u"Square", u"Plain"}));
  EXPECT_EQ(combo.itemIndex, 0);
  // Choose maps item 1 through the allowed members to ordinal 3. It sets the value the same way
  // SetValue does, so the flag goes up.
  shape.Selector().Choose(1);  // the user picks "Plain"
  EXPECT_EQ(shape.GetValue(), u"sh_Plain");
  EXPECT_TRUE(shape.Modified());

  // With no member allowed, the list empties, the combo is disabled and the companion is hidden.
  shape.SetAllowedMask(0);
  EXPECT_TRUE(combo.items.empty());
  EXPECT_FALSE(combo.enabled);
  EXPECT_FALSE(companion.visible);
}

TEST(Properties, AnUpdateBracketDefersTheRefreshToItsEnd) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  FakeList combo;
  file->Shape->Selector().SetLinkedComboBox(&combo);
  // Fills the combo once, so that before is the count from which deferred rebuilds are measured.
  file->Shape->RebuildItems();
  const int before = combo.clears;

  // Setting the bracket on a child sets it on the whole tree, as the checks on the file and on
  // Shape show.
  file->Count->SetUpdating(true);  // travels up: the whole tree updates
  EXPECT_TRUE(file->IsUpdating());
  EXPECT_TRUE(file->Shape->IsUpdating());
  // Inside the bracket, value changes only mark a refresh as pending and rebuild nothing.
  file->Shape->SetAsEnum(tShape::sh_Plain);
  file->Shape->SetAsEnum(tShape::sh_Square);
  EXPECT_EQ(combo.clears, before);
  EXPECT_TRUE(file->Shape->RefreshPending());

  file->SetUpdating(false);  // closing at the root flushes the tree once
  EXPECT_FALSE(file->IsUpdating());
  // The two changes lead to one rebuild, and the selection shows the last value, sh_Square, at
  // item 2.
  EXPECT_EQ(combo.clears, before + 1);
  EXPECT_FALSE(file->Shape->RefreshPending());
  EXPECT_EQ(combo.itemIndex, 2);
}

TEST(Properties, FindPropertyAndMatchesNameIgnoreCase) {
  auto file = MakeFilledTree();
  // The name is compared ignoring case, and the index text must match exactly; an empty index does
  // not match "1".
  EXPECT_EQ(file->Sections->FindProperty(u"item", u"1"), &file->Sections->Section(1));
  EXPECT_EQ(file->Sections->FindProperty(u"Item", u""), nullptr);
  // Without the third argument only direct children are searched. With true, the first match in
  // tree order is returned, here the first section's Title.
  EXPECT_EQ(file->FindProperty(u"TITLE"), nullptr);
  EXPECT_EQ(file->FindProperty(u"TITLE", u"", true), file->Sections->Section(0).Title);
  EXPECT_EQ(file->FindProperty(u"note", u"", true), file->Sections->Section(0).Entries->ItemAs<tEntry>(0).Note);

  const tSection& section = file->Sections->Section(0);
  // A name may carry the property's type word in front, in any case; "ObjectArray" is not the
  // item's type word. The index must equal the item's own index.
  EXPECT_TRUE(section.MatchesName(u"OBJECT ITEM", u"0"));
  EXPECT_TRUE(section.MatchesName(u"item", u"0"));
  EXPECT_FALSE(section.MatchesName(u"Item", u""));
  EXPECT_FALSE(section.MatchesName(u"Item", u"1"));
  EXPECT_FALSE(section.MatchesName(u"ObjectArray Item", u"0"));
  EXPECT_TRUE(file->Label->MatchesName(u"label", u""));
  // Label has no index, so any index text fails to match.
  EXPECT_FALSE(file->Label->MatchesName(u"label", u"0"));
  // The memo's type word is "Memo".
  EXPECT_TRUE(file->Notes->MatchesName(u"memo notes", u""));
}

TEST(Properties, IndexTextsAndNames) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  // A property made with MakeIndexed counts as indexed even with an empty index text. Its name is
  // trimmed of surrounding spaces and tabs.
  auto* indexed = tZolBaseProperty::MakeIndexed<tZolTextProperty>(u"", u"  Padded\t", file.get());
  EXPECT_TRUE(indexed->HasIndex());
  EXPECT_EQ(indexed->Index(), u"");
  EXPECT_EQ(indexed->Name(), u"Padded");
  // Setting the empty index afterwards makes it unindexed; any other text indexes it again.
  indexed->SetIndex(u"");
  EXPECT_FALSE(indexed->HasIndex());
  indexed->SetIndex(u"4");
  EXPECT_TRUE(indexed->HasIndex());
  // The new property is appended as the last child of its owner.
  EXPECT_EQ(file->Child(file->ChildCount() - 1), indexed);
}

TEST(Properties, ClearOfACompoundKeepsItsChildren) {
  auto file = MakeFilledTree();
  // A child added with Make beyond the declared members is also cleared and kept.
  auto* extra = tZolBaseProperty::Make<tZolIntegerProperty>(u"Extra", file.get());
  extra->SetAsInteger(9);
  const int children = file->ChildCount();
  // Sets an active child so that Clear's reset to -1 is visible.
  file->SetActiveChild(2);
  file->Clear();
  EXPECT_EQ(file->ChildCount(), children);
  // Each child returns to its initial text: "0" for the integer, "" for the text, no memo lines,
  // no active child.
  EXPECT_EQ(extra->GetValue(), u"0");
  EXPECT_EQ(file->Label->GetValue(), u"");
  EXPECT_EQ(file->GetActiveChild(), -1);
  EXPECT_TRUE(file->Notes->GetLines().empty());
  // Items are cleared, not removed.
  EXPECT_EQ(file->Sections->MaxIndex(), 1);
  EXPECT_EQ(file->Sections->Section(0).Title->GetValue(), u"");
  // Pointers inside cleared items lose their target.
  EXPECT_EQ(file->Sections->Section(0).Entries->ItemAs<tEntry>(0).Section->Target(), nullptr);
}

TEST(Properties, CompoundSetEnabledReachesEveryChild) {
  auto file = MakeFilledTree();
  // Disabling a compound reaches all its descendants, including an enumeration's selector, and
  // leaves siblings enabled.
  file->Sections->SetEnabled(false);
  EXPECT_FALSE(file->Sections->Section(1).Title->Enabled());
  EXPECT_FALSE(file->Sections->Section(0).Entries->ItemAs<tEntry>(0).Shape->Selector().Enabled());
  EXPECT_TRUE(file->Label->Enabled());
}

TEST(Properties, MemoSetLinesChangesOnlyForANewText) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  EventLog log;
  log.Attach(*file);
  // SetLines joins the lines, putting "\r\n" after each one, and runs the usual protocol with that
  // text.
  file->Notes->SetLines({u"a", u"b"});
  EXPECT_EQ(log.events, (std::vector<std::string>{"before Notes 1 ''", "undo Notes 1 ''", "changed Notes",
                                                  "after Notes 1 'a\r\nb\r\n'"}));
  file->SetModified(false);
  log.events.clear();
  // The joined text equals the current one, so there are no events and no flag.
  file->Notes->SetLines({u"a", u"b"});
  EXPECT_TRUE(log.events.empty());
  EXPECT_FALSE(file->Modified());

  // Undo splits the text at "\r\n" into lines and reports the replaced text as a redo record.
  file->Notes->Undo(zc_Value, u"x\r\ny\r\n");
  EXPECT_EQ(file->Notes->GetLines(), (StringList{u"x", u"y"}));
  EXPECT_EQ(log.events.front(), "redo Notes 1 'a\r\nb\r\n'");
  // TextLine counts from 0, so 1 is the second line.
  EXPECT_EQ(file->Notes->TextLine(1), u"y");
}

TEST(Properties, PointerTargetIsSetWithoutChangedAndForgottenWhenDestroyed) {
  auto file = MakeFilledTree();
  file->SetModified(false);
  tZolPointer& pointer = *file->Sections->Section(0).Entries->ItemAs<tEntry>(1).Section;
  int changes = 0;
  pointer.OnChange = [&](tZolBaseProperty&, tZolBaseProperty*) { ++changes; };
  // SetTarget raises the flag up to the root but sends no Changed notification.
  pointer.SetTarget(&file->Sections->Section(1));
  EXPECT_TRUE(pointer.Modified());
  EXPECT_TRUE(file->Modified());
  EXPECT_EQ(changes, 0);
  // The reference is the target's name followed by its index in this bracketed form.
  EXPECT_EQ(pointer.TargetReference(), u"Item( 1 )");

  // Deleting the target's item clears the pointer: it has no target and an empty reference.
  file->Sections->DeleteItem(1);
  EXPECT_EQ(pointer.Target(), nullptr);
  EXPECT_EQ(pointer.TargetReference(), u"");
}

TEST(Properties, MakeInsistsOnTheRightOwnership) {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  // Make requires an owner and MakeRoot requires none; each throws when given the other case.
  EXPECT_EQ(ThrownMessage([] { tZolBaseProperty::Make<tZolTextProperty>(u"Loose", nullptr); }),
            "A property without owner must be made with MakeRoot");
  EXPECT_EQ(ThrownMessage([&] { tZolBaseProperty::MakeRoot<tZolTextProperty>(u"Owned", file.get()); }),
            "A property with an owner must be made with Make");
}

TEST(Properties, OwningFileAndTranslateText) {
  auto file = MakeFilledTree();
  EXPECT_EQ(file->Sections->Section(0).Title->OwningFile(), file.get());
  // OwningFile returns the file above a property, not the property itself, so it is null on the
  // root.
  EXPECT_EQ(file->OwningFile(), nullptr);
  // Without a handler the text comes back unchanged; with one, the handler's result is returned.
  EXPECT_EQ(file->TranslateText(u"No Name"), u"No Name");
  file->OnTranslate = [](const String&) { return String(u"Sans nom"); };
  EXPECT_EQ(file->TranslateText(u"No Name"), u"Sans nom");
}

}  // namespace
