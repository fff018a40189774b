// Drag and drop on the Rules page: rules moved and copied between rows and sections, the waste
// bin, and Qt's own mouse and drag events reaching the handlers.
#include "tests/editor/RulesPageBench.h"

// These tests set the page's drag state directly or send it Qt's mouse and drag events, then read
// the rule set back.
class TestRulesPageDrag : public QObject {
  Q_OBJECT
 private slots:
  void DragAndDrop_data();
  void DragAndDrop();
  void WasteBinDeletesMovesOnly();
  void MouseDownArmsADragOnHandlesOnly_data();
  void MouseDownArmsADragOnHandlesOnly();
  void QtDragEventsReachTheHandlers();
};

// ---- drag and drop

void TestRulesPageDrag::DragAndDrop_data() {
  QTest::addColumn<int>("fromTab");
  QTest::addColumn<int>("fromRow");
  QTest::addColumn<bool>("copy");
  QTest::addColumn<int>("toTab");
  QTest::addColumn<int>("toRow");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QStringList>("four");   // the rules of the section of four
  QTest::addColumn<QStringList>("other");  // the rules of the section of one ("x")
  // The section of four as it starts, expected after every refused drop.
  const QStringList same{"A", "B", "C", "D"};
  // A moved rule takes the target row's place: A dragged from row 1 to row 4 ends up after D.
  QTest::newRow("first to last") << 1 << 1 << false << 1 << 4 << true << QStringList{"B", "C", "D", "A"} << QStringList{"x"};
  QTest::newRow("last to first") << 1 << 4 << false << 1 << 1 << true << QStringList{"D", "A", "B", "C"} << QStringList{"x"};
  // A copy leaves its source in place: D copied onto row 1 gives D A B C D.
  QTest::newRow("copy last to first") << 1 << 4 << true << 1 << 1 << true << QStringList{"D", "A", "B", "C", "D"}
                                      << QStringList{"x"};
  QTest::newRow("onto its own row") << 1 << 2 << false << 1 << 2 << false << same << QStringList{"x"};
  // A move onto the new-rule row is refused, while a copy there is accepted and adds B at the end.
  QTest::newRow("move onto the new-rule row") << 1 << 2 << false << 1 << 5 << false << same << QStringList{"x"};
  QTest::newRow("copy onto the new-rule row") << 1 << 2 << true << 1 << 5 << true << QStringList{"A", "B", "C", "D", "B"}
                                              << QStringList{"x"};
  QTest::newRow("onto the title row") << 1 << 2 << true << 1 << 0 << false << same << QStringList{"x"};
  // C moved onto row 1 of One goes in before x and leaves Four.
  QTest::newRow("move to another section") << 1 << 3 << false << 2 << 1 << true << QStringList{"A", "B", "D"}
                                           << QStringList{"C", "x"};
  // A drop onto the same row number is refused even when it comes from another section.
  QTest::newRow("its row number in another section") << 2 << 1 << false << 1 << 1 << false << same << QStringList{"x"};
  QTest::newRow("move from another section") << 2 << 1 << false << 1 << 3 << true << QStringList{"A", "B", "x", "C", "D"}
                                             << QStringList{};
  // An empty section shows only its new-rule row, so it takes a copy but not a move.
  QTest::newRow("move into an empty section") << 1 << 1 << false << 3 << 1 << false << same << QStringList{"x"};
  QTest::newRow("copy into an empty section") << 1 << 1 << true << 3 << 1 << true << same << QStringList{"x"};
}

void TestRulesPageDrag::DragAndDrop() {
  QFETCH(int, fromTab);
  QFETCH(int, fromRow);
  QFETCH(bool, copy);
  QFETCH(int, toTab);
  QFETCH(int, toRow);
  // No sample: Four, One and Empty become sections 1, 2 and 3, after Global.
  tPage p(false);
  tBeautifierFile& rules = EnsureCurrentRuleSet();
  tBeautifierRuleBlock& four = AddSection(rules, u"Four", 0);
  for (const char16_t* value : {u"A", u"B", u"C", u"D"})
    AddRule(four, et_Name_Or_Label, value, ra_Space_After, 1);
  // The x rule refers to Four, a reference that must stay with the rule when it is moved.
  AddRule(AddSection(rules, u"One", 0), et_Other, u"x", ra_Change_Section, 0, u"Four");
  AddSection(rules, u"Empty", 0);
  p.page->RuleSetLoaded();
  RunQueued();  // the page refreshes once the read is over

  // The drag's source is set as a press on a row handle would set it.
  p.page->DragSourceTab = fromTab;
  p.page->DragSourceRow = fromRow;
  p.page->DragIsCopy = copy;
  p.ShowTab(toTab);
  QTEST(p.page->ZolGeneralGridRulesDragOver(p.At(toRow)), "accepted");
  p.page->ZolGeneralGridRulesDragDrop(p.At(toRow));  // a refused drop changes nothing
  QTEST(Values(1), "four");
  QTEST(Values(2), "other");
  // Empty gets a rule only from the copy into it.
  QCOMPARE(Values(3).size(), toTab == 3 && copy ? 1 : 0);
  // The grid shows the section as it is now; moved rules keep their section.
  QCOMPARE(p.grid->RowCount(), Values(toTab).size() + 2);
  // QList::value gives an empty string past the end, which matches the new-rule row's empty value
  // cell.
  QCOMPARE(p.grid->GetCellText(2, toRow), Values(toTab).value(toRow - 1));
  for (int i = 0; i < Values(toTab).size(); ++i)
    if (Values(toTab)[i] == "x") QCOMPARE(p.grid->GetCellText(4, i + 1), QString("Four"));
}

void TestRulesPageDrag::WasteBinDeletesMovesOnly() {
  tPage p;
  p.ShowTab(1);
  // The drag's source is ":=" in Global, while Uses is the tab shown.
  p.page->DragSourceTab = 0;
  p.page->DragSourceRow = 2;
  p.page->DragIsCopy = true;
  // A copy is refused by the bin, and dropping it there deletes nothing.
  QVERIFY(!p.page->ImageWasteBinDragOver());
  p.page->ImageWasteBinDragDrop();
  QCOMPARE(Values(0), QStringList({"begin", ":=", "uses"}));

  p.page->DragIsCopy = false;
  QVERIFY(p.page->ImageWasteBinDragOver());
  p.page->ImageWasteBinDragDrop();
  QCOMPARE(Values(0), QStringList({"begin", "uses"}));
  // After the deletion the grid still shows Uses: title row, ";" and the new-rule row.
  QCOMPARE(p.grid->RowCount(), 3);  // the grid shows the current section, "Uses"
  QCOMPARE(p.grid->GetCellText(2, 1), QString(";"));

  p.page->DragSourceRow = 3;  // beyond the rules now: nothing is deleted
  QVERIFY(!p.page->ImageWasteBinDragOver());
  p.page->ImageWasteBinDragDrop();
  QCOMPARE(Values(0), QStringList({"begin", "uses"}));
}

// Only a plain left press, or Ctrl with a left press, on column 0 of a rule row arms a drag, and
// Ctrl makes it a copy; any other button, modifier set, column or row leaves DragSourceRow at 0.
void TestRulesPageDrag::MouseDownArmsADragOnHandlesOnly_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<int>("keys");
  QTest::addColumn<int>("col");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("sourceRow");  // 0: no drag armed
  QTest::addColumn<bool>("copy");
  QTest::newRow("left on a handle: move") << int(Qt::LeftButton) << 0 << 0 << 2 << 2 << false;
  QTest::newRow("ctrl and left: copy") << int(Qt::LeftButton) << int(Qt::ControlModifier) << 0 << 3 << 3 << true;
  QTest::newRow("shift and left") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << 0 << 2 << 0 << false;
  QTest::newRow("ctrl, alt and left") << int(Qt::LeftButton) << int(Qt::ControlModifier | Qt::AltModifier) << 0 << 2 << 0
                                      << false;
  QTest::newRow("right button") << int(Qt::RightButton) << 0 << 0 << 2 << 0 << false;
  QTest::newRow("a rule's cell") << int(Qt::LeftButton) << 0 << 1 << 2 << 0 << false;
  QTest::newRow("title row") << int(Qt::LeftButton) << 0 << 0 << 0 << 0 << false;
  QTest::newRow("new-rule row") << int(Qt::LeftButton) << 0 << 0 << 4 << 0 << false;
}

void TestRulesPageDrag::MouseDownArmsADragOnHandlesOnly() {
  QFETCH(int, button);
  QFETCH(int, keys);
  QFETCH(int, col);
  QFETCH(int, row);
  tPage p;
  ShowActivated(*p.window);
  p.ShowTab(0);
  QTest::mousePress(p.grid->viewport(), Qt::MouseButton(button), Qt::KeyboardModifiers(keys),
                    p.grid->CellRect(col, row).center());
  QTEST(p.page->DragSourceRow, "sourceRow");
  QTEST(p.page->DragIsCopy, "copy");
  QCOMPARE(p.page->DragSourceTab, 0);
  // An armed drag moves the focus to the section name edit.
  if (p.page->DragSourceRow > 0) QVERIFY(p.page->EditBlockName->hasFocus());
  QTest::mouseRelease(p.grid->viewport(), Qt::MouseButton(button), Qt::KeyboardModifiers(keys),
                      p.grid->CellRect(col, row).center());
}

void TestRulesPageDrag::QtDragEventsReachTheHandlers() {
  tPage p;
  ShowActivated(*p.window);
  p.ShowTab(0);
  // A press and release on the handle of row 1 arm a move of "begin" that outlasts the release.
  QTest::mousePress(p.grid->viewport(), Qt::LeftButton, {}, p.grid->CellRect(0, 1).center());  // "begin"
  QTest::mouseRelease(p.grid->viewport(), Qt::LeftButton, {}, p.grid->CellRect(0, 1).center());
  QCOMPARE(p.page->DragSourceRow, 1);

  QMimeData rule;
  // The MIME type the page takes for a rule drag; other drags are not accepted.
  rule.setData("application/x-talvex-beautifier-rule", "1");
  // As Qt sends them: moves go to the widget that took the drag's entry, until it leaves.
  const auto over = [&](QWidget* target, const QPoint& at) {
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &rule, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::MoveAction | Qt::CopyAction, &rule, Qt::LeftButton, {});
    // The move starts out ignored, so only the handler can accept it.
    move.ignore();
    QCoreApplication::sendEvent(target, &move);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(target, &leave);
    return enter.isAccepted() && move.isAccepted();
  };
  // Over the tab "Uses": its section is shown, and the tab strip takes no drop.
  QVERIFY(!over(p.page->TabControlRules, p.page->TabControlRules->tabRect(1).center()));
  QCOMPARE(p.page->TabControlRules->currentIndex(), 1);
  QCOMPARE(p.grid->GetCellText(2, 1), QString(";"));
  QVERIFY(!over(p.grid->viewport(), p.At(1)));  // the row of the same number
  QVERIFY(!over(p.grid->viewport(), p.At(2)));  // the new-rule row, for a move
  // The waste bin accepts the armed move of "begin".
  QVERIFY(over(p.page->ImageWasteBin, QPoint(70, 70)));

  // Back to Global, then dropped on the row of ":=".
  over(p.page->TabControlRules, p.page->TabControlRules->tabRect(0).center());
  // Dropped on row 2, "begin" takes the place of ":=", which moves up to row 1.
  QDragEnterEvent enter(p.At(2), Qt::MoveAction | Qt::CopyAction, &rule, Qt::LeftButton, {});
  QCoreApplication::sendEvent(p.grid->viewport(), &enter);
  QDropEvent drop(QPointF(p.At(2)), Qt::MoveAction | Qt::CopyAction, &rule, Qt::LeftButton, {});
  QCoreApplication::sendEvent(p.grid->viewport(), &drop);
  QVERIFY(drop.isAccepted());
  QCOMPARE(Values(0), QStringList({":=", "begin", "uses"}));
  QCOMPARE(p.Row(2), QString("Name Or Label|begin|Line After|1|1"));

  // Other drags (text from elsewhere) are none of the page's business.
  QMimeData text;
  text.setText("begin");
  QDragEnterEvent foreign(p.At(1), Qt::CopyAction, &text, Qt::LeftButton, {});
  // The foreign drag starts out ignored, so only the page could accept it.
  foreign.ignore();
  QCoreApplication::sendEvent(p.grid->viewport(), &foreign);
  QVERIFY(!foreign.isAccepted());
  QVERIFY(p.dialogs.Errors.isEmpty());
}

TALVEX_CONTROLS_TEST(TestRulesPageDrag)

#include "RulesPageDrag_test.moc"
