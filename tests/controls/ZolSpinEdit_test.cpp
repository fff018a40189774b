/*
 * Tests TZolSpinEdit: whether its text is valid against a range, what Value and a step up give,
 * how its font follows validity, how typed text is kept, and how read-only mode hides its buttons.
 * Limits of 0 and 0 mean no range, so any text holding a whole int is valid, while a single
 * nonzero limit turns the range on. Each case builds a fresh control and sets the minimum, then
 * the maximum, then the text.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "ControlsTest.h"
#include "controls/ZolSpinEdit.h"

class TestZolSpinEdit : public QObject {
  Q_OBJECT
 private slots:
  void IsValid_data();
  void IsValid();
  void ValueAndStepping_data();
  void ValueAndStepping();
  void FontFollowsValidityOnChange();
  void TypedTextIsKeptAsTyped();
  void ReadOnlyHidesButtons();
};

void TestZolSpinEdit::IsValid_data() {
  QTest::addColumn<int>("minimum");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("valid");
  QTest::newRow("no limits: 0") << 0 << 0 << "0" << true;
  QTest::newRow("no limits: negative") << 0 << 0 << "-7" << true;
  QTest::newRow("no limits: largest") << 0 << 0 << "2147483647" << true;
  // 2147483648 is one more than the largest int, so it fails even with no limits.
  QTest::newRow("no limits: too large") << 0 << 0 << "2147483648" << false;
  QTest::newRow("no limits: empty") << 0 << 0 << "" << false;
  QTest::newRow("no limits: lone minus") << 0 << 0 << "-" << false;
  QTest::newRow("no limits: not a number") << 0 << 0 << "1a" << false;
  QTest::newRow("no limits: hexadecimal") << 0 << 0 << "$10" << false;
  QTest::newRow("1..10: below") << 1 << 10 << "0" << false;
  QTest::newRow("1..10: lowest") << 1 << 10 << "1" << true;
  QTest::newRow("1..10: highest") << 1 << 10 << "10" << true;
  QTest::newRow("1..10: above") << 1 << 10 << "11" << false;
  // A maximum of 10 alone turns the range on with the minimum of 0, so 11 fails.
  QTest::newRow("0..10: one limit switches the range on") << 0 << 10 << "11" << false;
  QTest::newRow("0..10: highest") << 0 << 10 << "10" << true;
  QTest::newRow("-5..0: the other limit alone") << -5 << 0 << "1" << false;
}

void TestZolSpinEdit::IsValid() {
  QFETCH(int, minimum);
  QFETCH(int, maximum);
  QFETCH(QString, text);
  QFETCH(bool, valid);
  TZolSpinEdit spin;
  spin.SetMinValue(minimum);
  spin.SetMaxValue(maximum);
  spin.SetText(text);
  QCOMPARE(spin.IsValid(), valid);
}

void TestZolSpinEdit::ValueAndStepping_data() {
  QTest::addColumn<int>("minimum");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("value");
  QTest::addColumn<QString>("afterStepUp");
  QTest::newRow("a number") << 0 << 0 << "41" << 41 << "42";
  // "-" holds no number, so Value reads as the minimum 3, and a step up gives 4.
  QTest::newRow("no number reads as the minimum") << 3 << 9 << "-" << 3 << "4";
  // Value reports 50 as typed, outside 1..10, but a step up clamps the text to the maximum 10.
  QTest::newRow("out of range reads as typed") << 1 << 10 << "50" << 50 << "10";
  // With no limits, a step up from 2147483647 leaves the text unchanged.
  QTest::newRow("no limits step past any bound") << 0 << 0 << "2147483647" << 2147483647 << "2147483647";
}

void TestZolSpinEdit::ValueAndStepping() {
  QFETCH(int, minimum);
  QFETCH(int, maximum);
  QFETCH(QString, text);
  QFETCH(int, value);
  QFETCH(QString, afterStepUp);
  TZolSpinEdit spin;
  spin.SetMinValue(minimum);
  spin.SetMaxValue(maximum);
  spin.SetText(text);
  QCOMPARE(spin.Value(), value);
  spin.stepBy(1);
  QCOMPARE(spin.Text(), afterStepUp);
}

void TestZolSpinEdit::FontFollowsValidityOnChange() {
  TZolSpinEdit spin;
  QFont given("Serif");
  given.setPixelSize(13);
  spin.setFont(given);
  QFont normal = spin.font();
  normal.setBold(true);
  QFont error = spin.font();
  error.setItalic(true);
  spin.SetNormalFont(&normal);
  spin.SetErrorFont(&error);
  // The normal and error fonts are only applied once the text changes, so until then the control
  // keeps the font it was given.
  QCOMPARE(spin.font(), given);  // no change of the text yet: the font it was given

  QStringList seen;
  // Records the text and whether the font is the error one at the moment OnChange runs.
  spin.OnChange = [&](TZolSpinEdit& sender) { seen << sender.Text() + (sender.font().italic() ? "/error" : "/normal"); };
  spin.SetMinValue(1);
  spin.SetMaxValue(10);
  spin.SetText("12");
  QCOMPARE(spin.font(), error);
  spin.SetText("7");
  QCOMPARE(spin.font(), normal);
  // The change event comes first, while the font is still the old one.
  QCOMPARE(seen, QStringList({"12/normal", "7/error"}));

  // After "7" the present font is the normal one, so the copy equals normal.
  spin.SetErrorFont(nullptr);  // no font: a copy of the control's present font
  QCOMPARE(spin.ErrorFont(), normal);
}

void TestZolSpinEdit::TypedTextIsKeptAsTyped() {
  QWidget window;
  auto* spin = new TZolSpinEdit(&window);
  // A second edit gives the focus somewhere to go, so that leaving the spin edit can be checked.
  auto* other = new QLineEdit(&window);
  spin->SetMinValue(1);
  spin->SetMaxValue(10);
  ShowActivated(window);
  spin->setFocus();
  spin->SetText("");
  QTest::keyClicks(spin, "-x2");  // a letter cannot be typed; signs and digits can
  QCOMPARE(spin->Text(), QString("-2"));
  QVERIFY(!spin->IsValid());
  QTest::keyClick(spin, Qt::Key_Return);
  other->setFocus();  // neither Return nor leaving the edit corrects or replaces the text
  QVERIFY(other->hasFocus());
  spin->setFocus();
  QCOMPARE(spin->Text(), QString("-2"));
  QTest::keyClick(spin, Qt::Key_Up);
  // From -2, below the range 1..10, one step up lands on the minimum 1.
  QCOMPARE(spin->Text(), QString("1"));  // a step from outside the range lands inside it
}

void TestZolSpinEdit::ReadOnlyHidesButtons() {
  TZolSpinEdit spin;
  spin.SetReadOnly(true);
  QVERIFY(spin.isReadOnly());
  // Read-only shows no arrows and allows no stepping; clearing it brings back the arrows and step
  // up.
  QCOMPARE(spin.buttonSymbols(), QAbstractSpinBox::NoButtons);
  QCOMPARE(int(spin.stepEnabled()), int(QAbstractSpinBox::StepNone));
  spin.SetReadOnly(false);
  QCOMPARE(spin.buttonSymbols(), QAbstractSpinBox::UpDownArrows);
  QVERIFY(spin.stepEnabled() & QAbstractSpinBox::StepUpEnabled);
}

TALVEX_CONTROLS_TEST(TestZolSpinEdit)
#include "ZolSpinEdit_test.moc"
