#include <QTest>

#include "ControlsTest.h"
#include "controls/ZolSpinEdit.h"

class TestZolSpinEdit : public QObject {
  Q_OBJECT
 private slots:
  void IsValid_data();
  void IsValid();
};

void TestZolSpinEdit::IsValid_data() {}
void TestZolSpinEdit::IsValid() {}

TALVEX_CONTROLS_TEST(TestZolSpinEdit)
#include "ZolSpinEdit_test.moc"
