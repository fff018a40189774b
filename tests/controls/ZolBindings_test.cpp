// Properties bound to real Qt widgets through the adapters: what the user types reaches the
// property, what the program sets shows in the widget, and a failure inside a handler ends in
// the error box instead of escaping from Qt's event loop.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include "ControlsTest.h"
#include "controls/ZolBindings.h"
#include "controls/ZolScriptedDialogs.h"
#include "controls/ZolStrings.h"
#include "persistence/ZolFile.h"
#include "platform/Error.h"

// Gives the combo test two members to choose between; the combo shows to_Loud_Voice as "Loud
// Voice", while GetValue returns the member's own name, such as "to_Soft".
enum class tTone { to_Soft, to_Loud_Voice };
template <>
struct tZolEnumInfo<tTone> {
  // Members pairs each value with the name the property stores; their order is the combo's order,
  // so to_Soft is item 0 and to_Loud_Voice is item 1.
  static constexpr tZolEnumMember<tTone> Members[] = {{tTone::to_Soft, u"to_Soft"},
                                                      {tTone::to_Loud_Voice, u"to_Loud_Voice"}};
};

namespace {

// A text property that refuses one value, as a rule file name refuses a file it cannot read.
class tRefusingText : public tZolTextProperty {
 public:
  // Throws before the base SetValue runs, so a refused text never reaches the property and the
  // value typed before it stays: typing "bad" leaves "ba".
  void SetValue(const String& text) override {
    if (text == u"bad") throw TalvexError("bad is refused");
    tZolTextProperty::SetValue(text);
  }

 protected:
  using tZolTextProperty::tZolTextProperty;
};

// An array whose items are text properties; its item count is what a count spin edit binds to.
class tLines : public tZolObjectArray {
 protected:
  tLines(const String& name, tZolCompoundProperty* owner)
      : tZolObjectArray(name, tZolItemClass::Of<tZolTextProperty>(), owner) {}
};

// A root file with one property of each kind the tests bind: a refusing text, a memo, a flag, an
// enumeration and an array.
class tPanelFile : public tZolFileProperty {
 public:
  tRefusingText* Title;
  tMemoProperty* Notes;
  tZolBooleanProperty* Flag;
  tZolEnum<tTone>* Tone;
  tLines* Lines;

 protected:
  // Every child is made with this file as owner, so it belongs to the file; the members are
  // initialised in the order they are declared.
  tPanelFile()
      : tZolFileProperty(u"Panel"),
        Title(Make<tRefusingText>(u"Title", this)),
        Notes(Make<tMemoProperty>(u"Notes", this)),
        Flag(Make<tZolBooleanProperty>(u"Flag", this)),
        Tone(Make<tZolEnum<tTone>>(u"Tone", this)),
        Lines(Make<tLines>(u"Lines", this)) {}
};

// The root comes from MakeRoot and is owned by the returned pointer; a test's local file therefore
// goes at the end of its scope, before any adapter declared earlier.
std::unique_ptr<tPanelFile> NewPanel() { return tZolBaseProperty::MakeRoot<tPanelFile>(); }

}  // namespace

// QtTest calls init before and cleanup after each private slot below, except the _data slots, so
// every test function gets a window of its own.
class TestZolBindings : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void EditFollowsTypingAndTheProperty();
  void EditSettings_data();
  void EditSettings();
  void AFailingChangeShowsTheErrorBox();
  void MemoLinesRoundTrip_data();
  void MemoLinesRoundTrip();
  void MemoShowsTheStoredLinesAndWritesTypingBack();
  void CheckBoxFollowsTheFlag();
  void CountSpinEditResizesTheArray();
  void ComboBoxOffersAndChoosesTheEnumeration();

 private:
  // Owns the widgets that Add puts into its layout, since addWidget reparents them to the window;
  // resetting it deletes them all.
  std::unique_ptr<QWidget> window_;
  // Puts widget into the shown window and gives it the focus.
  template <class W>
  W& Add(W* widget);
};

void TestZolBindings::init() {
  // The layout is given the window as parent, so the window owns it and Add can reach it through
  // layout().
  window_ = std::make_unique<QWidget>();
  new QVBoxLayout(window_.get());
}

void TestZolBindings::cleanup() {
  // Runs after the test function's local adapters and files are gone, so no adapter is left
  // pointing at the widgets this deletes.
  window_.reset();
}

template <class W>
W& TestZolBindings::Add(W* widget) {
  window_->layout()->addWidget(widget);
  widget->show();
  // Only the first added widget shows the window; ShowActivated makes the window active at once,
  // so setFocus on the next line gives the keyboard focus and key clicks reach the widget.
  if (!window_->isVisible()) ShowActivated(*window_);
  widget->setFocus();
  return *widget;
}

void TestZolBindings::EditFollowsTypingAndTheProperty() {
  QLineEdit& edit = Add(new QLineEdit);
  tZolQtEdit control(edit);
  auto file = NewPanel();  // made after the adapter, so it goes first and unbinds
  file->Title->SetValue(u"start");
  // SetValue has marked the file modified; clearing the flag here lets the check after binding
  // show that binding alone does not set it.
  file->SetModified(false);
  file->Title->BindEdit(&control);
  QCOMPARE(edit.text(), "start");
  QVERIFY(!file->Modified());

  // Moves the cursor to the end without selecting, so the typed "ed" is appended and "start"
  // becomes "started" rather than being replaced.
  edit.end(false);
  QTest::keyClicks(&edit, "ed");
  QCOMPARE(Q(file->Title->GetValue()), "started");
  QVERIFY(file->Modified());

  file->Title->SetValue(u"from the program");
  QCOMPARE(edit.text(), "from the program");
  file->Title->SetEnabled(false);
  QVERIFY(!edit.isEnabled());

  // Unbinding leaves the edit in whatever state it had, here disabled, and from now on nothing
  // passes between the edit and the property either way.
  file->Title->BindEdit(nullptr);
  file->Title->SetEnabled(true);
  QVERIFY(!edit.isEnabled());  // no longer follows
  edit.setText("unbound");
  QCOMPARE(Q(file->Title->GetValue()), "from the program");
}

void TestZolBindings::EditSettings_data() {
  QTest::addColumn<QString>("mask");
  QTest::addColumn<int>("maxLength");
  QTest::addColumn<bool>("password");
  QTest::addColumn<bool>("numbersOnly");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<bool>("bullets");
  // Each row sets the property's options, types into the edit, and expects the same text in both
  // the edit and the property.
  QTest::newRow("plain") << "" << 0 << false << false << "ab12" << "ab12" << false;
  QTest::newRow("maximum length") << "" << 3 << false << false << "abcdef" << "abc" << false;
  QTest::newRow("password") << "" << 0 << true << false << "secret" << "secret" << true;
  QTest::newRow("numbers only") << "" << 0 << false << true << "a1b2" << "12" << false;
  // Mask "AAAA" takes four letters and drops the digits, so "ab12cd" shows as "abcd"; the expected
  // text ignores the maximum length 2, the numbers-only setting and the password bullets.
  QTest::newRow("a masked edit keeps its own rules") << "AAAA" << 2 << true << true << "ab12cd" << "abcd" << false;
}

void TestZolBindings::EditSettings() {
  QFETCH(QString, mask);
  QFETCH(int, maxLength);
  QFETCH(bool, password);
  QFETCH(bool, numbersOnly);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(bool, bullets);
  QLineEdit& edit = Add(new QLineEdit);
  edit.setInputMask(mask);
  tZolQtEdit control(edit);
  auto file = NewPanel();
  // The options go on the property before BindEdit, so binding is what hands them to the edit.
  file->Title->SetMaxLength(maxLength);
  file->Title->SetPassword(password);
  file->Title->SetNumbersOnly(numbersOnly);
  file->Title->BindEdit(&control);
  // With a mask, the cursor must stand at the first position for the typed characters to fill the
  // mask from its start.
  edit.home(false);
  QTest::keyClicks(&edit, typed);
  QCOMPARE(edit.text(), shown);
  QCOMPARE(Q(file->Title->GetValue()), shown);
  QCOMPARE(edit.echoMode() == QLineEdit::Password, bullets);
}

void TestZolBindings::AFailingChangeShowsTheErrorBox() {
  // The override collects each error message in dialogs.Errors in place of a real box, until use
  // goes out of scope.
  tZolScriptedDialogs dialogs;
  tZolDialogsOverride use(dialogs);
  QLineEdit& edit = Add(new QLineEdit);
  tZolQtEdit control(edit);
  auto file = NewPanel();
  file->Title->BindEdit(&control);
  QTest::keyClicks(&edit, "bad");
  QCOMPARE(dialogs.Errors, QStringList{"bad is refused"});
  QCOMPARE(Q(file->Title->GetValue()), "ba");
  // The widget keeps the refused keystroke while the property keeps its last accepted value.
  QCOMPARE(edit.text(), "bad");
}

void TestZolBindings::MemoLinesRoundTrip_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<QString>("text");
  // Lines are joined with "\n", and an empty last line adds one more: {""} gives "\n" and {"a",
  // ""} gives "a\n\n", so both still differ from no lines at all.
  QTest::newRow("none") << QStringList{} << "";
  QTest::newRow("one empty line") << QStringList{""} << "\n";
  QTest::newRow("two lines") << QStringList{"a", "b"} << "a\nb";
  QTest::newRow("an empty last line") << QStringList{"a", ""} << "a\n\n";
  QTest::newRow("an empty line between") << QStringList{"a", "", "b"} << "a\n\nb";
}

void TestZolBindings::MemoLinesRoundTrip() {
  QFETCH(QStringList, lines);
  QFETCH(QString, text);
  QPlainTextEdit memo;
  tZolQtMemo control(memo);
  StringList given;
  for (const QString& line : lines) given.push_back(line.toStdU16String());
  control.SetLines(given);
  QCOMPARE(memo.toPlainText(), text);
  QVERIFY(control.Lines() == given);
}

void TestZolBindings::MemoShowsTheStoredLinesAndWritesTypingBack() {
  QPlainTextEdit& memo = Add(new QPlainTextEdit);
  tZolQtMemo control(memo);
  auto file = NewPanel();
  file->Notes->SetLines({u"stored one", u"stored two"});
  file->SetModified(false);
  memo.setPlainText("shown before");
  // Binding replaces what the widget showed with the stored lines and leaves the file unmodified.
  file->Notes->BindMemo(&control);
  QCOMPARE(memo.toPlainText(), "stored one\nstored two");
  QVERIFY(!file->Modified());

  memo.moveCursor(QTextCursor::End);
  QTest::keyClicks(&memo, "!");
  QTest::keyClick(&memo, Qt::Key_Return);
  QTest::keyClicks(&memo, "three");
  // The Return key splits the memo's text at the cursor, so the property now holds three lines.
  QVERIFY(file->Notes->GetLines() == (StringList{u"stored one", u"stored two!", u"three"}));
  QVERIFY(file->Modified());

  file->SetModified(false);
  file->Notes->BindMemo(nullptr);
  QVERIFY(!memo.isEnabled());
  // With the memo unbound, text the program puts into it does not reach the property or mark the
  // file modified.
  memo.setPlainText("a beautified sample");
  QVERIFY(!file->Modified());
  file->Notes->BindMemo(&control);
  QVERIFY(memo.isEnabled());
  QCOMPARE(memo.toPlainText(), "stored one\nstored two!\nthree");
}

void TestZolBindings::CheckBoxFollowsTheFlag() {
  QCheckBox& box = Add(new QCheckBox("Flag"));
  tZolQtCheckBox control(box);
  auto file = NewPanel();
  file->Flag->BindCheckBox(&control);
  QVERIFY(!box.isChecked());
  QTest::keyClick(&box, Qt::Key_Space);
  // A Space press toggles the box, and the property stores the flag as the text "TRUE".
  QCOMPARE(Q(file->Flag->GetValue()), "TRUE");
  file->Flag->SetAsBoolean(false);
  QVERIFY(!box.isChecked());
}

void TestZolBindings::CountSpinEditResizesTheArray() {
  TZolSpinEdit& spin = Add(new TZolSpinEdit);
  int ownChanges = 0;
  // Counts the spin edit's own OnChange calls, so the test can show that binding does not replace
  // that handler.
  spin.OnChange = [&](TZolSpinEdit&) { ++ownChanges; };
  tZolQtSpinEdit control(spin);
  auto file = NewPanel();
  file->Lines->BindCountEdit(&control);
  QCOMPARE(spin.Text(), "0");

  // Selecting all first makes the typed "3" replace the shown "0" instead of joining it.
  spin.selectAll();
  QTest::keyClicks(&spin, "3");
  QCOMPARE(file->Lines->ChildCount(), 3);
  QCOMPARE(ownChanges, 1);  // the spin edit's own handler still runs, after the array's
  QTest::keyClick(&spin, Qt::Key_Backspace);  // an empty text is no number: the items stay
  QCOMPARE(spin.Text(), "");
  QCOMPARE(file->Lines->ChildCount(), 3);
  file->Lines->AddItem();
  // The spin edit follows the array when the program adds an item: three items plus one shows "4".
  QCOMPARE(spin.Text(), "4");

  // A disabled array makes its spin edit disabled, read-only and without buttons; enabling it
  // again clears read-only.
  file->Lines->SetEnabled(false);
  QVERIFY(!spin.isEnabled());
  QVERIFY(spin.ReadOnly());
  QCOMPARE(spin.buttonSymbols(), QAbstractSpinBox::NoButtons);
  file->Lines->SetEnabled(true);
  QVERIFY(!spin.ReadOnly());

  file->Lines->BindCountEdit(nullptr);
  ownChanges = 0;
  // After unbinding, a text change still runs the spin edit's own handler once, but the array
  // keeps its 4 items.
  spin.SetText("1");
  QCOMPARE(ownChanges, 1);
  QCOMPARE(file->Lines->ChildCount(), 4);
}

void TestZolBindings::ComboBoxOffersAndChoosesTheEnumeration() {
  QComboBox& combo = Add(new QComboBox);
  tZolQtComboBox control(combo);
  auto file = NewPanel();
  // The combo is linked to the enumeration's selector, so setting the value afterwards must also
  // reach the combo.
  control.LinkTo(file->Tone->Selector());
  file->Tone->SetAsEnum(tTone::to_Loud_Voice);
  QCOMPARE(combo.count(), 2);
  QCOMPARE(combo.itemText(1), "Loud Voice");
  QCOMPARE(combo.currentIndex(), 1);

  // Up from item 1 selects item 0, and the property then stores its name "to_Soft".
  QTest::keyClick(&combo, Qt::Key_Up);  // the user chooses "Soft"
  QCOMPARE(Q(file->Tone->GetValue()), "to_Soft");
  QCOMPARE(combo.currentIndex(), 0);
  file->Tone->SetEnabled(false);
  QVERIFY(!combo.isEnabled());
}

// The registration adds this class to the list the test program runs; the moc include is there
// because a Q_OBJECT class is declared in a .cpp file.
TALVEX_CONTROLS_TEST(TestZolBindings)
#include "ZolBindings_test.moc"
