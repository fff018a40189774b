// Properties bound to controls: typing goes straight into the property, the property's changes
// show in the control at once or once at the end of a load, and every control gets its former
// change handler back. The fake controls raise their change handler whenever their content
// changes, by the user or by the program, as real controls do.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Error.h"
#include "tests/persistence/TestTree.h"
#include "tests/ThrownMessage.h"

namespace {

// What every fake control shares: enabled state and the one change handler.
template <class Interface>
struct Fake : Interface {
  bool enabled = true;
  tChangeHandler handler;
  bool Enabled() const override { return enabled; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetVisible(bool) override {}
  tChangeHandler OnChange() const override { return handler; }
  void SetOnChange(tChangeHandler h) override { handler = std::move(h); }
  void Raise() {
    if (const tChangeHandler h = handler) h();
  }
};

// The handler a control had before a property took it over: counts its calls.
struct FormerHandler {
  int calls = 0;
  tChangeHandler Handler() {
    return [this] { ++calls; };
  }
};

struct FakeEdit : Fake<tZolEditControl> {
  String text;
  std::vector<String> shown;  // every text the program put in
  int maxLength = -1;
  bool password = false, numbersOnly = false;
  String Text() const override { return text; }
  void SetText(const String& t) override {
    shown.push_back(t);
    if (t == text) return;
    text = t;
    Raise();
  }
  void SetMaxLength(int n) override { maxLength = n; }
  void SetPassword(bool p) override { password = p; }
  void SetNumbersOnly(bool d) override { numbersOnly = d; }
  void Type(const String& t) {
    text = t;
    Raise();
  }
};

struct FakeMemo : Fake<tZolMemoControl> {
  StringList lines;
  int fills = 0;
  StringList Lines() const override { return lines; }
  void SetLines(const StringList& l) override {
    ++fills;
    lines = l;
    Raise();
  }
  void SetText(const String& text) override { SetLines(textfile::SplitLines(text)); }
  int SelStart() const override { return 0; }
  void SetSelStart(int) override {}
  int SelLength() const override { return 0; }
  void SetSelLength(int) override {}
  void Type(const StringList& l) {
    lines = l;
    Raise();
  }
};

struct FakeCheckBox : Fake<tZolCheckBoxControl> {
  bool checked = false;
  bool Checked() const override { return checked; }
  void SetChecked(bool c) override {
    if (c == checked) return;
    checked = c;
    Raise();
  }
  void Click() {
    checked = !checked;
    Raise();
  }
};

// Holds its value within its limits, like the in-house spin edit; 0 and 0 mean no limits.
struct FakeSpin : Fake<tZolSpinEditControl> {
  int value = 0, minValue = 0, maxValue = 0;
  bool valid = true, editable = true;
  int Value() const override { return value; }
  void SetValue(int v) override {
    if (minValue != 0 || maxValue != 0) v = std::clamp(v, minValue, maxValue);
    if (v == value) return;
    value = v;
    Raise();
  }
  void SetMinValue(int v) override { minValue = v; }
  void SetMaxValue(int v) override { maxValue = v; }
  bool IsValid() const override { return valid; }
  void SetEditable(bool e) override { editable = e; }
  // What the user typed: a number, or a text that reads as value but is no valid number.
  void Type(int v, bool isValid = true) {
    value = v;
    valid = isValid;
    Raise();
  }
};

// A control that is no edit at all.
struct FakeWidget : tZolControl {
  bool enabled = true;
  bool Enabled() const override { return enabled; }
  void SetEnabled(bool e) override { enabled = e; }
  void SetVisible(bool) override {}
};

bool OpenLines(tZolFileProperty& file, const StringList& lines) {
  TempFolder dir;
  dir.Write("tree.tst", FileBytes(lines));
  return file.Open(PathOf(dir, "tree.tst"));
}

// A tree whose first section's title and whose notes are set, and nothing modified. The tests
// make it after their controls: a bound control must outlive the binding.
std::unique_ptr<tTestFile> SettledTree() {
  auto file = tZolBaseProperty::MakeRoot<tTestFile>();
  file->Sections->SetMaxIndex(0);
  file->Sections->Section(0).Title->SetValue(u"First");
  file->Notes->SetLines({u"stored one", u"stored two"});
  file->SetModified(false);
  return file;
}

// Edits -----------------------------------------------------------------------------------------

TEST(Bindings, TypingIntoABoundEditChangesThePropertyAtOnceAndCallsTheFormerHandler) {
  FakeEdit edit;
  FormerHandler former;
  auto file = SettledTree();
  tSection& section = file->Sections->Section(0);
  edit.handler = former.Handler();
  section.Title->BindEdit(&edit);
  EXPECT_EQ(edit.text, u"First");
  EXPECT_EQ(former.calls, 0);
  EXPECT_FALSE(file->Modified());

  edit.Type(u"Firsts");
  EXPECT_EQ(section.Title->GetValue(), u"Firsts");
  for (tZolBaseProperty* p : std::initializer_list<tZolBaseProperty*>{section.Title, &section, file->Sections, file.get()})
    EXPECT_TRUE(p->Modified()) << ToUtf8(p->Name());
  EXPECT_EQ(former.calls, 1);
  EXPECT_EQ(edit.shown, StringList{u"First"});  // the typed text is not put back

  edit.Type(u"Firsts");  // a notification without a new text changes nothing
  EXPECT_EQ(former.calls, 1);
}

TEST(Bindings, ABoundEditTakesTheSettingsAndTheEnabledState) {
  FakeEdit edit;
  auto file = SettledTree();
  tZolTextProperty& label = *file->Label;
  label.SetMaxLength(12);
  label.SetPassword(true);
  label.SetNumbersOnly(true);
  label.SetEnabled(false);
  label.BindEdit(&edit);
  EXPECT_EQ(edit.maxLength, 12);
  EXPECT_TRUE(edit.password);
  EXPECT_TRUE(edit.numbersOnly);
  EXPECT_FALSE(edit.enabled);

  label.SetEnabled(true);
  label.SetMaxLength(0);
  EXPECT_TRUE(edit.enabled);
  EXPECT_EQ(edit.maxLength, 0);
  file->SetEnabled(false);  // through the owner
  EXPECT_FALSE(edit.enabled);
}

TEST(Bindings, SetValueOutsideABracketShowsInTheEditAtOnce) {
  FakeEdit edit;
  FormerHandler former;
  auto file = SettledTree();
  edit.handler = former.Handler();
  file->Label->BindEdit(&edit);
  file->Label->SetValue(u"from the program");
  EXPECT_EQ(edit.text, u"from the program");
  EXPECT_EQ(former.calls, 1);
  file->Label->Clear();
  EXPECT_EQ(edit.text, u"");
  EXPECT_EQ(former.calls, 2);
}

TEST(Bindings, InsideOpensBracketTheEditsAreRefreshedOnceWhenTheLoadEnds) {
  FakeEdit label, title;
  FormerHandler former;
  auto file = SettledTree();
  file->Label->SetValue(u"before");
  label.handler = former.Handler();
  file->Label->BindEdit(&label);
  file->Sections->Section(0).Title->BindEdit(&title);
  label.shown.clear();
  title.shown.clear();
  String shownDuringLoad;
  file->OnAfterLoad = [&](tZolFileProperty&, bool&, const String&) { shownDuringLoad = label.text; };

  // The load clears the tree, then sets both values: each edit is told once, at the end.
  ASSERT_TRUE(OpenLines(*file, {u"File Test File", u"  Label = loaded", u"  ObjectArray Sections", u"    Max = 0",
                                u"    Object Item( 0 )", u"      Title = First", u"    End Object",
                                u"  End ObjectArray", u"End File"}));
  EXPECT_EQ(shownDuringLoad, u"before");
  EXPECT_EQ(label.shown, StringList{u"loaded"});
  EXPECT_EQ(former.calls, 1);
  EXPECT_EQ(title.shown, StringList{u"First"});  // flushed without comparing first
  EXPECT_FALSE(file->IsUpdating());
  EXPECT_FALSE(file->Label->RefreshPending());
}

TEST(Bindings, AControlThatIsNoEditIsRefusedAndTheBindingStays) {
  FakeWidget widget;
  FakeCheckBox box;
  FakeMemo memo;
  const std::pair<const char*, tZolControl*> wrong[] = {{"widget", &widget}, {"check box", &box}, {"memo", &memo}};
  for (const auto& [name, control] : wrong) {
    FakeEdit edit;
    FormerHandler former;
    auto file = SettledTree();
    edit.handler = former.Handler();
    file->Label->BindEdit(&edit);
    EXPECT_EQ(ThrownMessage([&] { file->Label->BindEdit(control); }), "Editor type not recognised for Label") << name;
    EXPECT_EQ(file->Label->Edit(), &edit) << name;
    edit.Type(u"still bound");
    EXPECT_EQ(file->Label->GetValue(), u"still bound") << name;
    EXPECT_EQ(former.calls, 1) << name;
  }
}

// Memos -----------------------------------------------------------------------------------------

TEST(Bindings, BindingAMemoShowsTheStoredLinesWithoutMarkingModified) {
  FakeMemo memo;
  auto file = SettledTree();
  memo.lines = {u"shown before"};
  memo.enabled = false;
  file->Notes->BindMemo(&memo);
  EXPECT_EQ(memo.lines, (StringList{u"stored one", u"stored two"}));
  EXPECT_TRUE(memo.enabled);
  EXPECT_FALSE(file->Notes->Modified());
  EXPECT_FALSE(file->Modified());
}

TEST(Bindings, TypingIntoABoundMemoStoresTheLinesAndCallsTheFormerHandler) {
  FakeMemo memo;
  FormerHandler former;
  auto file = SettledTree();
  memo.handler = former.Handler();
  file->Notes->BindMemo(&memo);
  EXPECT_EQ(former.calls, 1);  // the memo was filled before the property took its handler over
  const int fills = memo.fills;
  memo.Type({u"typed", u"lines"});
  EXPECT_EQ(file->Notes->GetLines(), (StringList{u"typed", u"lines"}));
  EXPECT_TRUE(file->Notes->Modified());
  EXPECT_TRUE(file->Modified());
  EXPECT_EQ(former.calls, 2);
  EXPECT_EQ(memo.fills, fills);  // what was typed is not put back
}

TEST(Bindings, UnbindingAMemoDisablesItAndKeepsTheStoredLines) {
  FakeMemo memo;
  FormerHandler former;
  auto file = SettledTree();
  memo.handler = former.Handler();
  file->Notes->BindMemo(&memo);
  file->Notes->BindMemo(nullptr);
  former.calls = 0;
  EXPECT_FALSE(memo.enabled);
  EXPECT_EQ(memo.lines, (StringList{u"stored one", u"stored two"}));

  memo.Type({u"a beautified sample"});  // reaches only the former handler
  EXPECT_EQ(former.calls, 1);
  EXPECT_EQ(file->Notes->GetLines(), (StringList{u"stored one", u"stored two"}));
  EXPECT_FALSE(file->Modified());

  file->Notes->BindMemo(&memo);  // binding again puts the stored lines back
  EXPECT_EQ(memo.lines, (StringList{u"stored one", u"stored two"}));
  EXPECT_TRUE(memo.enabled);
  EXPECT_FALSE(file->Modified());
}

TEST(Bindings, ABoundMemoFollowsClearReadAndLinesSetByTheProgram) {
  FakeMemo memo;
  FormerHandler former;
  auto file = SettledTree();
  memo.handler = former.Handler();
  file->Notes->BindMemo(&memo);

  file->Notes->Clear();
  EXPECT_TRUE(memo.lines.empty());

  former.calls = 0;
  ASSERT_TRUE(OpenLines(*file, {u"File Test File", u"  Memo Notes", u"    // read", u"    // back", u"  End Memo",
                                u"End File"}));
  EXPECT_EQ(memo.lines, (StringList{u"read", u"back"}));
  EXPECT_GE(former.calls, 1);
  EXPECT_FALSE(file->Modified());

  // Lines that the program sets show at once; otherwise the next keystroke in the memo would
  // write the old text back over them.
  file->Notes->SetLines({u"set by the program"});
  EXPECT_EQ(memo.lines, StringList{u"set by the program"});
  memo.Type({u"set by the program", u"and typed"});
  EXPECT_EQ(file->Notes->GetLines(), (StringList{u"set by the program", u"and typed"}));
}

// Check boxes and spin edits --------------------------------------------------------------------

TEST(Bindings, ABoundCheckBoxShowsAndSetsTheFlag) {
  FakeCheckBox box;
  FormerHandler former;
  auto file = SettledTree();
  tZolBooleanProperty& flag = *file->Flag;
  flag.SetAsBoolean(true);
  file->SetModified(false);
  box.handler = former.Handler();
  flag.BindCheckBox(&box);
  EXPECT_TRUE(box.checked);
  EXPECT_EQ(former.calls, 0);

  box.Click();
  EXPECT_EQ(flag.GetValue(), u"FALSE");
  EXPECT_TRUE(file->Modified());
  EXPECT_EQ(former.calls, 1);

  flag.SetAsBoolean(true);
  EXPECT_TRUE(box.checked);
  EXPECT_EQ(former.calls, 2);
  flag.SetEnabled(false);
  EXPECT_FALSE(box.enabled);
}

TEST(Bindings, ABoundSpinEditShowsAndSetsTheNumber) {
  FakeSpin spin;
  FormerHandler former;
  auto file = SettledTree();
  tZolIntegerProperty& count = *file->Count;
  count.SetMinValue(1);
  count.SetMaxValue(10);
  count.SetAsInteger(4);
  spin.handler = former.Handler();
  count.BindSpinEdit(&spin);
  EXPECT_EQ(spin.value, 4);
  EXPECT_EQ(spin.minValue, 1);
  EXPECT_EQ(spin.maxValue, 10);

  spin.Type(7);
  EXPECT_EQ(count.GetValue(), u"7");
  EXPECT_EQ(former.calls, 1);
  spin.Type(1, false);  // a text that is no valid number changes nothing
  EXPECT_EQ(count.GetValue(), u"7");
  EXPECT_EQ(former.calls, 1);

  // A value beyond the spin edit's limits shows as its limit, but stays the property's value.
  count.SetAsInteger(50);
  EXPECT_EQ(spin.value, 10);
  EXPECT_EQ(count.GetValue(), u"50");

  count.SetEnabled(false);
  EXPECT_FALSE(spin.enabled);
  EXPECT_FALSE(spin.editable);
  count.SetMaxValue(20);
  EXPECT_EQ(spin.maxValue, 20);
}

TEST(Bindings, SpinEditsOfAnObjectArrayShowAndSetItsSize) {
  FakeSpin maxIndex, count;
  FormerHandler formerMax, formerCount;
  auto file = SettledTree();
  tSectionArray& sections = *file->Sections;
  maxIndex.handler = formerMax.Handler();
  count.handler = formerCount.Handler();
  sections.BindMaxIndexEdit(&maxIndex);
  sections.BindCountEdit(&count);
  EXPECT_EQ(maxIndex.value, 0);
  EXPECT_EQ(count.value, 1);

  sections.AddItem();
  EXPECT_EQ(maxIndex.value, 1);
  EXPECT_EQ(count.value, 2);
  EXPECT_EQ(formerMax.calls + formerCount.calls, 0);  // the array's own changes are no user's

  count.Type(4);
  EXPECT_EQ(sections.ChildCount(), 4);
  EXPECT_EQ(maxIndex.value, 3);
  EXPECT_EQ(formerCount.calls, 1);
  count.Type(0, false);  // an empty text reads as 0 but is no valid number: the items stay
  EXPECT_EQ(sections.ChildCount(), 4);
  maxIndex.Type(0);
  EXPECT_EQ(sections.ChildCount(), 1);
  EXPECT_EQ(sections.Section(0).Title->GetValue(), u"First");
  EXPECT_EQ(formerMax.calls, 1);

  // A count beyond the spin edit's limit shows as the limit and deletes nothing.
  count.maxValue = 3;
  sections.SetMaxIndex(4);
  EXPECT_EQ(count.value, 3);
  EXPECT_EQ(sections.ChildCount(), 5);

  sections.SetEnabled(false);
  EXPECT_FALSE(maxIndex.enabled || maxIndex.editable || count.enabled || count.editable);
}

// Handing back ----------------------------------------------------------------------------------

TEST(Bindings, UnbindingAndDestructionGiveEveryControlItsFormerHandlerBack) {
  FakeEdit edit;
  FakeMemo memo;
  FakeCheckBox box;
  FakeSpin spin, maxIndex, count;
  FormerHandler former;
  auto bindAll = [&](tTestFile& file) {
    file.Label->BindEdit(&edit);
    file.Notes->BindMemo(&memo);
    file.Flag->BindCheckBox(&box);
    file.Count->BindSpinEdit(&spin);
    file.Sections->BindMaxIndexEdit(&maxIndex);
    file.Sections->BindCountEdit(&count);
  };
  auto raiseAll = [&] {
    edit.Type(u"typed");
    memo.Type({u"typed"});
    box.Click();
    spin.Type(9);
    maxIndex.Type(5);
    count.Type(5);
  };
  for (auto* handler : {&edit.handler, &memo.handler, &box.handler, &spin.handler, &maxIndex.handler, &count.handler})
    *handler = former.Handler();

  auto file = SettledTree();
  bindAll(*file);
  file->Label->BindEdit(nullptr);
  file->Notes->BindMemo(nullptr);
  file->Flag->BindCheckBox(nullptr);
  file->Count->BindSpinEdit(nullptr);
  file->Sections->BindMaxIndexEdit(nullptr);
  file->Sections->BindCountEdit(nullptr);
  former.calls = 0;
  raiseAll();
  EXPECT_EQ(former.calls, 6);
  EXPECT_EQ(file->Label->GetValue(), u"");
  EXPECT_EQ(file->Sections->ChildCount(), 1);

  bindAll(*file);
  memo.enabled = true;
  file.reset();
  EXPECT_FALSE(memo.enabled);
  former.calls = 0;
  raiseAll();
  EXPECT_EQ(former.calls, 6);
}

}  // namespace
