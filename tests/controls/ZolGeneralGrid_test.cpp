/*
 * Tests the general grid and its column editors through one fixture, tGrid: a 6 by 4 grid beside a
 * line edit that can take the focus, whose OnCellChange and OnCellEditChange handlers log "change
 * c,r=text" and "edit c,r=text" into events. A test adds editors with Editor, shows the window
 * with ShowActivated and selects cells with Select. Place then runs the editors' placement at
 * once, so a control's position, visibility and focus can be checked on the next line. Key clicks
 * go to the editor's control, and the test compares the logged events with the cell text. Later
 * tests cover column widths, row heights, fixed cells while scrolling, error boxes from throwing
 * handlers, and grids and editors destroyed in either order.
 */
#include <memory>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "ControlsTest.h"
#include "controls/ZolGeneralGrid.h"
#include "controls/ZolImageList.h"
#include "controls/ZolScriptedDialogs.h"
#include "controls/ZolSpinEdit.h"
#include "platform/Error.h"

namespace {

// A window with a grid of 6 columns and 4 rows (one fixed row and column), another edit to take
// the focus, and a log of the grid's two events.
struct tGrid {
  // Declared first, so it is destroyed last: editors goes before it, and the grid is still alive
  // when each editor is destroyed.
  QWidget window;
  // elsewhere and grid are children of window, which deletes them; the pointers own nothing.
  QLineEdit* elsewhere = new QLineEdit(&window);
  TZolGeneralGrid* grid = new TZolGeneralGrid(&window);
  // The editors are held by pointer so the references Editor returns stay valid as the vector
  // grows.
  std::vector<std::unique_ptr<tZolGridEditor>> editors;
  // Pictures 24 wide and 40 high; with the two added below, only indexes 0 and 1 name a picture,
  // so a cell text of "2" names none.
  tZolImageList images{24, 40};
  QStringList events;

  tGrid() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(elsewhere);
    layout->addWidget(grid);
    grid->SetColCount(6);
    grid->SetRowCount(4);
    images.Add(QPixmap(24, 40));
    images.Add(QPixmap(24, 40));
    // Each handler appends one entry per call, so a test sees both how many calls there were and
    // their order.
    grid->OnCellChange = [this](int col, int row, const QString& value) {
      events << QString("change %1,%2=%3").arg(col).arg(row).arg(value);
    };
    grid->OnCellEditChange = [this](int col, int row, const QString& value) {
      events << QString("edit %1,%2=%3").arg(col).arg(row).arg(value);
    };
    window.resize(900, 300);
  }

  // Items and pictures default to none, and the style is set last, after the grid, column, items
  // and images have been given.
  tZolGridEditor& Editor(int column, tZolEditorStyle style, const QStringList* items = nullptr,
                         tZolImageList* pictures = nullptr) {
    auto editor = std::make_unique<tZolGridEditor>();
    editor->SetZolGrid(grid);
    editor->SetColumn(column);
    editor->SetItemsList(items);
    editor->SetImages(pictures);
    editor->SetStyle(style);
    editors.push_back(std::move(editor));
    return *editors.back();
  }

  /// Places the input controls now, as the grid's queued update does once the event loop runs.
  void Place() const { grid->UpdateEditors(); }
  /// Selects a cell the way a user's click does: the grid takes the focus and the cell changes.
  void Select(int col, int row) const {
    grid->setFocus(Qt::MouseFocusReason);
    grid->SetCurrentCell(col, row);
    Place();
  }
  /// The control stands visible over the cell and has the focus.
  static bool Over(const tZolGridEditor& editor, int col, int row) {
    const QWidget* control = editor.Control();
    // The focus may sit in a widget inside the control rather than in the control itself, hence
    // the isAncestorOf case.
    return control && control->isVisible() && editor.CurrentCol() == col && editor.CurrentRow() == row &&
           control->geometry().intersects(editor.ZolGrid()->CellRect(col, row)) &&
           (control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()));
  }
};

}  // namespace

// Registered at the end of the file, so the controls test program runs it.
class TestZolGeneralGrid : public QObject {
  Q_OBJECT
 private slots:
  void SetCellText_data();
  void SetCellText();
  void CellsAreKeptSorted();
  void ModelBehaves();
  void EditorForColumn_data();
  void EditorForColumn();
  void CellLook_data();
  void CellLook();
  void MaskEditReportsEveryKeystroke();
  void ListComboSelectsIgnoringCase();
  void ListComboSelectingTheCellTextRaisesNothing();
  void EditableComboReportsTyping();
  void ImageComboReportsSelection();
  void SpinEditReportsOnlyValidValues();
  void StyleOverrideSwitchesTheEditor();
  void AllowUseToRightServesColumnsWithoutEditor();
  void EscPutsTheCellBackAndClosesTheControl_data();
  void EscPutsTheCellBackAndClosesTheControl();
  void ControlFollowsFocusAndEnabling();
  void TabMovesToTheNextCell();
  void SelectCellCanRefuse();
  void HeldAndAutomaticColumnWidths();
  void FixedCellsStayWhileScrolling();
  void UpdateRowHeights_data();
  void UpdateRowHeights();
  void FailingHandlerShowsItsMessage();
  void EditorsAndGridOutliveEachOther();
};

// ---- cells

void TestZolGeneralGrid::SetCellText_data() {
  QTest::addColumn<QString>("initial");  // "-": the cell does not exist yet
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("events");
  // "change" is logged only when the text differs from what the cell held, with case counting; an
  // empty text on a cell that does not exist yet changes nothing.
  QTest::newRow("first text of a new cell") << "-" << "abc" << QStringList{"change 2,1=abc"};
  QTest::newRow("empty text on a new cell") << "-" << "" << QStringList{};
  QTest::newRow("the text the cell holds") << "abc" << "abc" << QStringList{};
  QTest::newRow("case counts") << "abc" << "ABC" << QStringList{"change 2,1=ABC"};
  QTest::newRow("emptied") << "abc" << "" << QStringList{"change 2,1="};
}

void TestZolGeneralGrid::SetCellText() {
  QFETCH(QString, initial);
  QFETCH(QString, text);
  tGrid g;
  if (initial != "-") g.grid->SetCellText(2, 1, initial);
  // Clearing the log here leaves only the events of the second SetCellText to compare.
  g.events.clear();
  g.grid->SetCellText(2, 1, text);
  QTEST(g.events, "events");
  QCOMPARE(g.grid->GetCellText(2, 1), text);
}

void TestZolGeneralGrid::CellsAreKeptSorted() {
  tGrid g;
  g.grid->SetCellText(3, 1, "a");
  g.grid->SetCellText(1, 2, "b");
  g.grid->SetCellText(1, 1, "c");
  // A style or an error also creates a cell, even at row 9 beyond the row count of 4.
  g.grid->SetCellStyle(0, 9, esSpinEdit);
  g.grid->SetCellText(2, 5, "d");
  g.grid->SetCellError(1, 0, true);
  g.grid->SetCellText(1, 1, "e");  // found, not added again
  QStringList order;
  const tZolGeneralGridCellList& cells = g.grid->Cells();
  for (int i = 0; i < cells.Count(); ++i) order << QString("%1,%2").arg(cells[i].Col).arg(cells[i].Row);
  // The list is ordered by column and then by row, whatever the order of creation, and (1,1) set
  // twice appears once, so 6 cells remain.
  QCOMPARE(order, QStringList({"0,9", "1,0", "1,1", "1,2", "2,5", "3,1"}));

  QVERIFY(g.grid->CellHasStyle(0, 9));
  QCOMPARE(g.grid->GetCellStyle(0, 9), esSpinEdit);
  QVERIFY(!g.grid->CellHasStyle(1, 1));
  QVERIFY(g.grid->CellHasError(1, 0));
  QVERIFY(!g.grid->CellHasError(4, 4));  // never created
  QCOMPARE(g.grid->GetCellText(4, 4), QString());
  QCOMPARE(cells.Count(), 6);
}

void TestZolGeneralGrid::ModelBehaves() {
  tGrid g;
  // The tester checks every signal the model sends while the rows and columns change below, and
  // reports any fault as a QtTest failure.
  QAbstractItemModelTester tester(g.grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  g.grid->SetRowCount(10);
  g.grid->SetCellText(2, 3, "x");
  g.grid->SetColCount(2);
  g.grid->SetRowCount(1);  // only the fixed row: nothing can be selected
  QCOMPARE(g.grid->Row(), -1);
  // Once a selectable row returns, the selection goes to the first cell outside the fixed row and
  // column, (1,1).
  g.grid->SetRowCount(3);
  QCOMPARE(g.grid->Col(), 1);
  QCOMPARE(g.grid->Row(), 1);
  QVERIFY(!g.grid->SetCurrentCell(0, 2));  // fixed cells are never selected
  // Qt's index takes the row first: this is row 3, column 2, past the 3 rows left.
  QCOMPARE(g.grid->model()->data(g.grid->model()->index(3, 2)), QVariant());  // beyond the rows now
}

// ---- editors

void TestZolGeneralGrid::EditorForColumn_data() {
  QTest::addColumn<QStringList>("editors");  // column, and "r" when it allows use to the right
  QTest::addColumn<QList<int>>("servedBy");  // index of the editor serving columns 0 to 5, or -1
  // In the first row, columns 2 and 3 have editors of their own; columns 4 and 5 fall to editor 0
  // because the editor at 3 does not allow use to the right, and columns 0 and 1 have none.
  QTest::newRow("use to the right up to the next editor") << QStringList{"2r", "3"} << QList<int>{-1, -1, 0, 1, 0, 0};
  QTest::newRow("nearest to the left wins") << QStringList{"1r", "3r"} << QList<int>{-1, 0, 0, 1, 1, 1};
  QTest::newRow("without use to the right") << QStringList{"1", "4"} << QList<int>{-1, 0, -1, -1, 1, -1};
  QTest::newRow("the earlier of two") << QStringList{"1r", "1r"} << QList<int>{-1, 0, 0, 0, 0, 0};
  // Column 2 keeps its own editor 1; columns 3 to 5 go to editor 0, since editor 1 does not allow
  // use to the right.
  QTest::newRow("own column before use to the right") << QStringList{"0r", "2"} << QList<int>{0, 0, 1, 0, 0, 0};
}

void TestZolGeneralGrid::EditorForColumn() {
  QFETCH(QStringList, editors);
  QFETCH(QList<int>, servedBy);
  tGrid g;
  // The first character is the column, so columns must be single digits; a trailing 'r' allows use
  // to the right.
  for (const QString& e : editors) g.Editor(e.left(1).toInt(), esMaskEdit).SetAllowUseToRight(e.endsWith('r'));
  for (int col = 0; col < servedBy.size(); ++col) {
    const tZolGridEditor* expected = servedBy[col] < 0 ? nullptr : g.editors[servedBy[col]].get();
    QVERIFY2(g.grid->EditorForColumn(col) == expected, qPrintable(QString("column %1").arg(col)));
  }
}

void TestZolGeneralGrid::CellLook_data() {
  QTest::addColumn<int>("style");  // -1: no editor on the column
  QTest::addColumn<bool>("images");
  QTest::addColumn<bool>("handler");  // OnGetImageIndex: 1 for "yes", 0 otherwise
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shownText");
  QTest::addColumn<int>("picture");
  // Row 0 is the fixed title row: the editor's title shows there only while the cell is empty.
  QTest::newRow("title while empty") << int(esMaskEdit) << false << false << 0 << "" << "Title" << -1;
  QTest::newRow("text over title") << int(esMaskEdit) << false << false << 0 << "x" << "x" << -1;
  QTest::newRow("no title below") << int(esMaskEdit) << false << false << 1 << "" << "" << -1;
  QTest::newRow("plain column") << -1 << false << false << 1 << "plain" << "plain" << -1;
  // A picture column takes the text as an index into the two pictures: "1" gives 1, an empty text
  // 0, and "abc", "2" or "-1" give -1.
  QTest::newRow("digit 1") << int(esImageList) << true << false << 1 << "1" << "1" << 1;
  QTest::newRow("empty: picture 0") << int(esImageList) << true << false << 1 << "" << "" << 0;
  QTest::newRow("no integer") << int(esImageList) << true << false << 1 << "abc" << "abc" << -1;
  QTest::newRow("beyond the pictures") << int(esImageList) << true << false << 1 << "2" << "2" << -1;
  QTest::newRow("negative") << int(esImageList) << true << false << 1 << "-1" << "-1" << -1;
  QTest::newRow("without images") << int(esImageList) << false << false << 1 << "1" << "1" << -1;
  QTest::newRow("title of a picture column") << int(esImageList) << true << false << 0 << "" << "Title" << -1;
  // The handler decides the picture, here 1 for "yes", a text that is not an index.
  QTest::newRow("handler decides") << int(esImageList) << true << true << 1 << "yes" << "yes" << 1;
  QTest::newRow("image combo") << int(esDropDownImageList) << true << false << 2 << "1" << "1" << 1;
}

void TestZolGeneralGrid::CellLook() {
  QFETCH(int, style);
  QFETCH(bool, images);
  QFETCH(bool, handler);
  QFETCH(int, row);
  QFETCH(QString, text);
  tGrid g;
  if (style >= 0) {
    tZolGridEditor& editor = g.Editor(3, tZolEditorStyle(style));
    editor.SetTitles({"Title"});
    if (images) editor.SetImages(&g.images);
    if (handler)
      editor.OnGetImageIndex = [](int, int, tZolGridDrawState, const QString& value) { return value == "yes" ? 1 : 0; };
  }
  g.grid->SetCellText(3, row, text);
  const tZolCellLook look = g.grid->CellLook(3, row);
  QTEST(look.Text, "shownText");
  QTEST(look.Picture, "picture");
}

void TestZolGeneralGrid::MaskEditReportsEveryKeystroke() {
  tGrid g;
  tZolGridEditor& editor = g.Editor(2, esMaskEdit);
  g.grid->SetCellText(2, 1, "ab");
  ShowActivated(g.window);
  // The control stays hidden until its column's cell is selected.
  QVERIFY(!editor.Control()->isVisible());
  g.Select(2, 1);
  QVERIFY(tGrid::Over(editor, 2, 1));
  QCOMPARE(editor.MaskEdit()->text(), QString("ab"));
  g.events.clear();
  QTest::keyClicks(editor.MaskEdit(), "cd");
  QTest::keyClick(editor.MaskEdit(), Qt::Key_Backspace);
  // Each keystroke logs a change and then an edit with the text so far, Backspace included: "ab"
  // becomes "abc", "abcd", then "abc" again.
  QCOMPARE(g.events, QStringList({"change 2,1=abc", "edit 2,1=abc", "change 2,1=abcd", "edit 2,1=abcd",
                                  "change 2,1=abc", "edit 2,1=abc"}));
  QCOMPARE(g.grid->GetCellText(2, 1), QString("abc"));
}

void TestZolGeneralGrid::ListComboSelectsIgnoringCase() {
  tGrid g;
  const QStringList items{"Space Before", "Space After", "Line Before"};
  tZolGridEditor& editor = g.Editor(3, esDropDownList, &items);
  // The text differs from the item "Space After" only in case, and the combo still selects item 1.
  g.grid->SetCellText(3, 1, "space AFTER");
  g.grid->SetCellText(3, 2, "nonsense");
  ShowActivated(g.window);
  g.events.clear();
  g.Select(3, 1);
  QVERIFY(tGrid::Over(editor, 3, 1));
  QCOMPARE(editor.ComboBox()->currentIndex(), 1);
  g.Select(3, 2);
  QCOMPARE(editor.ComboBox()->currentIndex(), -1);  // not among the items: no selection
  QCOMPARE(g.events, QStringList{});                // showing a value reports nothing
  QCOMPARE(editor.CurrentItems(), items);

  // Down from no selection picks item 0, and the cell takes the item's own spelling.
  QTest::keyClick(editor.ComboBox(), Qt::Key_Down);
  QCOMPARE(g.events, QStringList({"change 3,2=Space Before", "edit 3,2=Space Before"}));
}

void TestZolGeneralGrid::ListComboSelectingTheCellTextRaisesNothing() {
  tGrid g;
  const QStringList items{"Space Before", "Space After", "Line Before"};
  tZolGridEditor& editor = g.Editor(3, esDropDownList, &items);
  g.grid->SetCellText(3, 1, "Space After");
  ShowActivated(g.window);
  g.Select(3, 1);
  // The cell's text changes under the open control, so the combo's Down step from "Space After"
  // lands on the very text the cell already holds.
  g.grid->SetCellText(3, 1, "Line Before");  // the program changes the cell under the control
  g.events.clear();
  QTest::keyClick(editor.ComboBox(), Qt::Key_Down);  // the user picks the very same text
  QCOMPARE(editor.ComboBox()->currentText(), QString("Line Before"));
  QCOMPARE(g.events, QStringList{});
  // Esc puts back the text the cell held when Esc came, the program's "Line Before", not the one
  // it held when the control opened.
  QTest::keyClick(editor.ComboBox(), Qt::Key_Escape);  // Esc goes back to what the program put there
  QCOMPARE(g.grid->GetCellText(3, 1), QString("Line Before"));
  QCOMPARE(g.events, QStringList{});
}

void TestZolGeneralGrid::EditableComboReportsTyping() {
  tGrid g;
  const QStringList items{"begin", "end"};
  tZolGridEditor& editor = g.Editor(2, esDropDown, &items);
  g.grid->SetCellText(2, 1, "be");
  ShowActivated(g.window);
  g.Select(2, 1);
  QVERIFY(tGrid::Over(editor, 2, 1));
  QCOMPARE(editor.ComboBox()->currentText(), QString("be"));
  g.events.clear();
  QTest::keyClicks(editor.ComboBox(), "gin");
  // No completion: the cell holds exactly what was typed, keystroke by keystroke.
  QCOMPARE(g.events, QStringList({"change 2,1=beg", "edit 2,1=beg", "change 2,1=begi", "edit 2,1=begi",
                                  "change 2,1=begin", "edit 2,1=begin"}));
  // Typing changes only the text, so the combo keeps its two items.
  QCOMPARE(editor.ComboBox()->count(), 2);  // typing adds no items
}

void TestZolGeneralGrid::ImageComboReportsSelection() {
  tGrid g;
  const QStringList items{"0", "1"};
  tZolGridEditor& editor = g.Editor(5, esDropDownImageList, &items, &g.images);
  // Giving the editor pictures sets its column to the pictures' width, 24, before the test widens
  // it to 60.
  QCOMPARE(g.grid->ColWidths(5), g.images.Width());  // the column takes the pictures' width
  g.grid->SetColWidths(5, 60);
  g.grid->SetCellText(5, 1, "1");
  ShowActivated(g.window);
  g.Select(5, 1);
  QVERIFY(tGrid::Over(editor, 5, 1));
  QCOMPARE(editor.ComboBox()->currentIndex(), 1);
  QCOMPARE(editor.CurrentItems(), items);
  g.events.clear();
  QTest::keyClick(editor.ComboBox(), Qt::Key_Up);
  // Up from item 1 selects item 0, and the cell takes its text "0".
  QCOMPARE(g.events, QStringList({"change 5,1=0", "edit 5,1=0"}));
}

void TestZolGeneralGrid::SpinEditReportsOnlyValidValues() {
  tGrid g;
  tZolGridEditor& editor = g.Editor(4, esSpinEdit);
  g.grid->SetCellText(4, 1, "7");
  g.grid->SetCellText(4, 2, "abc");
  ShowActivated(g.window);
  g.Select(4, 2);
  // A text that is no number shows as 0 in the spin edit, but showing it does not write 0 into the
  // cell.
  QCOMPARE(editor.SpinEdit()->Text(), QString("0"));  // no number shows as 0 ...
  QCOMPARE(g.grid->GetCellText(4, 2), QString("abc"));  // ... and leaves the cell alone
  g.Select(4, 1);
  QVERIFY(tGrid::Over(editor, 4, 1));
  QCOMPARE(editor.SpinEdit()->Text(), QString("7"));
  g.events.clear();
  QTest::keyClick(editor.SpinEdit(), Qt::Key_Backspace);  // empty: not a value
  QTest::keyClick(editor.SpinEdit(), Qt::Key_Minus);      // "-": not a value
  QTest::keyClick(editor.SpinEdit(), Qt::Key_3);
  QTest::keyClick(editor.SpinEdit(), Qt::Key_Up);  // the spin button's step
  // Backspace empties "7" and "-" is still no number, so neither is reported; "3" makes "-3", and
  // the step up makes "-2".
  QCOMPARE(g.events, QStringList({"change 4,1=-3", "edit 4,1=-3", "change 4,1=-2", "edit 4,1=-2"}));
}

void TestZolGeneralGrid::StyleOverrideSwitchesTheEditor() {
  tGrid g;
  const QStringList sections{"<New>", "Uses"};
  tZolGridEditor& editor = g.Editor(4, esSpinEdit, &sections);
  // Cell styles override the editor's own esSpinEdit; the editor keeps the items given for it,
  // which the list style then offers.
  g.grid->SetCellStyle(4, 1, esDropDownList);
  g.grid->SetCellText(4, 1, "uses");
  g.grid->SetCellStyle(4, 3, esNone);
  QCOMPARE(editor.Style(), esSpinEdit);  // an override acts only when its cell is selected
  ShowActivated(g.window);

  g.Select(4, 1);
  QCOMPARE(editor.Style(), esDropDownList);
  QVERIFY(tGrid::Over(editor, 4, 1));
  // The override's list matches "uses" regardless of case and shows the item's spelling "Uses".
  QCOMPARE(editor.ComboBox()->currentText(), QString("Uses"));
  g.Select(4, 2);  // no override: the last style stays
  QCOMPARE(editor.Style(), esDropDownList);
  QVERIFY(tGrid::Over(editor, 4, 2));
  g.Select(4, 3);
  QCOMPARE(editor.Style(), esNone);
  // With esNone the editor has no control at all.
  QVERIFY(editor.Control() == nullptr);
  QVERIFY(g.grid->hasFocus());  // with no control the grid keeps the focus
}

void TestZolGeneralGrid::AllowUseToRightServesColumnsWithoutEditor() {
  tGrid g;
  tZolGridEditor& shared = g.Editor(2, esMaskEdit);
  shared.SetAllowUseToRight(true);
  g.Editor(3, esNone);
  ShowActivated(g.window);
  // Column 4 has no editor, and the nearest one to its left that allows use to the right is the
  // one at 2, since the editor at 3 does not allow it.
  g.Select(4, 1);
  QVERIFY(tGrid::Over(shared, 4, 1));
  g.events.clear();
  QTest::keyClicks(shared.MaskEdit(), "z");
  QCOMPARE(g.events, QStringList({"change 4,1=z", "edit 4,1=z"}));
  g.Select(3, 1);  // column 3 has an editor of its own, without a control
  QVERIFY(!shared.Control()->isVisible());
  // When another column's editor is chosen, the shared control hides and no longer stands at any
  // column.
  QCOMPARE(shared.CurrentCol(), -1);
}

void TestZolGeneralGrid::EscPutsTheCellBackAndClosesTheControl_data() {
  QTest::addColumn<int>("style");
  QTest::addColumn<QString>("text");    // the cell's text when the control comes over it
  QTest::addColumn<QString>("typed");   // typed into the control
  QTest::addColumn<int>("key");         // then pressed there (0: none)
  QTest::addColumn<QString>("edited");  // the cell's text before Esc
  QTest::newRow("mask edit") << int(esMaskEdit) << "ab" << "cd" << 0 << "abcd";
  QTest::newRow("editable combo") << int(esDropDown) << "be" << "gin" << 0 << "begin";
  // "edited" traces each key: Down from "Space After" gives "Line Before", Up from 7 gives 8, and
  // Up from picture 1 gives "0".
  QTest::newRow("list combo") << int(esDropDownList) << "Space After" << "" << int(Qt::Key_Down) << "Line Before";
  QTest::newRow("spin edit") << int(esSpinEdit) << "7" << "" << int(Qt::Key_Up) << "8";
  QTest::newRow("image combo") << int(esDropDownImageList) << "1" << "" << int(Qt::Key_Up) << "0";
  QTest::newRow("nothing typed") << int(esMaskEdit) << "ab" << "" << 0 << "ab";
}

void TestZolGeneralGrid::EscPutsTheCellBackAndClosesTheControl() {
  QFETCH(int, style);
  QFETCH(QString, text);
  QFETCH(QString, typed);
  QFETCH(int, key);
  QFETCH(QString, edited);
  tGrid g;
  // Each style gets items its cell text can match; every editor is given the pictures, though only
  // the image combo shows them.
  const QStringList items = style == esDropDownImageList ? QStringList{"0", "1"}
                            : style == esDropDown        ? QStringList{"begin", "end"}
                                                         : QStringList{"Space Before", "Space After", "Line Before"};
  tZolGridEditor& editor = g.Editor(2, tZolEditorStyle(style), &items, &g.images);
  g.grid->OnCellEditStart = [&g](int col, int row, const QString& value) {
    g.events << QString("start %1,%2=%3").arg(col).arg(row).arg(value);
  };
  g.grid->OnCellEditCancel = [&g](int col, int row, const QString& value) {
    g.events << QString("cancel %1,%2=%3").arg(col).arg(row).arg(value);
  };
  g.grid->SetCellText(2, 1, text);
  ShowActivated(g.window);
  g.events.clear();
  g.Select(2, 1);
  QVERIFY(tGrid::Over(editor, 2, 1));
  QTest::keyClicks(editor.Control(), typed);
  if (key) QTest::keyClick(editor.Control(), Qt::Key(key));
  QCOMPARE(g.grid->GetCellText(2, 1), edited);

  g.events.clear();
  QTest::keyClick(editor.Control(), Qt::Key_Escape);
  QStringList back;  // the old text goes the way of a change the user makes, when it is one
  // When the text really changed, putting it back logs a change and an edit like a user's change
  // before the cancel; the "nothing typed" row logs only the cancel.
  if (edited != text) back << "change 2,1=" + text << "edit 2,1=" + text;
  QCOMPARE(g.events, back << "cancel 2,1=" + text);
  QCOMPARE(g.grid->GetCellText(2, 1), text);
  QVERIFY(!editor.Control()->isVisible());
  QCOMPARE(editor.CurrentRow(), -1);
  QVERIFY(g.grid->hasFocus());
  g.Place();
  // Placing again does not reopen the control over the cell Esc closed.
  QVERIFY(!editor.Control()->isVisible());  // closed over this cell until the user comes back

  g.events.clear();
  // Return on the grid reopens the control and reports an edit start with the cell's text, which
  // is left as it was.
  QTest::keyClick(g.grid, Qt::Key_Return);
  g.Place();
  QVERIFY(tGrid::Over(editor, 2, 1));
  QCOMPARE(g.events, QStringList{"start 2,1=" + text});
  QCOMPARE(g.grid->GetCellText(2, 1), text);
}

void TestZolGeneralGrid::ControlFollowsFocusAndEnabling() {
  tGrid g;
  tZolGridEditor& editor = g.Editor(2, esMaskEdit);
  ShowActivated(g.window);
  g.Select(2, 2);
  QVERIFY(tGrid::Over(editor, 2, 2));
  QVERIFY(!g.grid->HasFocus());  // the control took the focus from the grid

  // When the focus goes outside the grid, the next placement hides the control and clears its row.
  g.elsewhere->setFocus(Qt::TabFocusReason);
  g.Place();
  QVERIFY(!editor.Control()->isVisible());
  QCOMPARE(editor.CurrentRow(), -1);

  g.grid->setFocus(Qt::TabFocusReason);
  g.Place();
  QVERIFY(tGrid::Over(editor, 2, 2));

  // A disabled grid shows no control; once enabled, selecting a cell brings the control back.
  g.grid->setEnabled(false);
  g.Place();
  QVERIFY(!editor.Control()->isVisible());
  g.grid->setEnabled(true);
  g.Select(2, 1);
  QVERIFY(tGrid::Over(editor, 2, 1));
}

void TestZolGeneralGrid::TabMovesToTheNextCell() {
  tGrid g;
  tZolGridEditor& first = g.Editor(1, esMaskEdit);
  tZolGridEditor& second = g.Editor(2, esSpinEdit);
  ShowActivated(g.window);
  g.Select(1, 1);
  // Tab in a control moves the selection to the next column and hands over to that column's
  // editor; Backtab goes back.
  QTest::keyClick(first.Control(), Qt::Key_Tab);
  g.Place();
  QCOMPARE(g.grid->Col(), 2);
  QVERIFY(tGrid::Over(second, 2, 1));
  QVERIFY(!first.Control()->isVisible());
  QTest::keyClick(second.Control(), Qt::Key_Backtab);
  g.Place();
  QVERIFY(tGrid::Over(first, 1, 1));
  // Down in a one-line edit moves the selection one row down.
  QTest::keyClick(first.Control(), Qt::Key_Down);  // a one-line edit moves down a row
  g.Place();
  QVERIFY(tGrid::Over(first, 1, 2));
}

void TestZolGeneralGrid::SelectCellCanRefuse() {
  tGrid g;
  QStringList asked;
  g.grid->OnSelectCell = [&](int col, int row, bool& canSelect) {
    asked << QString("%1,%2").arg(col).arg(row);
    // Every cell in column 3 is refused.
    canSelect = col != 3;
  };
  ShowActivated(g.window);
  QVERIFY(g.grid->SetCurrentCell(2, 1));
  // A refused SetCurrentCell returns false and leaves the selection at (2,1).
  QVERIFY(!g.grid->SetCurrentCell(3, 1));
  QCOMPARE(g.grid->Col(), 2);
  g.grid->setFocus();
  QTest::keyClick(g.grid, Qt::Key_Right);  // refused: the selection stays
  QCOMPARE(g.grid->Col(), 2);
  QTest::keyClick(g.grid, Qt::Key_Down);
  QCOMPARE(g.grid->Row(), 2);
  // Every click asks, also one on the selected cell (the rule grid flips its Stop cell so).
  QTest::mouseClick(g.grid->viewport(), Qt::LeftButton, {}, g.grid->CellRect(5, 1).center());
  QTest::mouseClick(g.grid->viewport(), Qt::LeftButton, {}, g.grid->CellRect(5, 1).center());
  // The log traces each ask: the two SetCurrentCell calls, the refused Right to (3,1), the Down to
  // (2,2), and both clicks on (5,1).
  QCOMPARE(asked, QStringList({"2,1", "3,1", "3,1", "2,2", "5,1", "5,1"}));
  QCOMPARE(g.grid->Col(), 5);
}

void TestZolGeneralGrid::HeldAndAutomaticColumnWidths() {
  tGrid g;
  tZolGridEditor& held = g.Editor(1, esDropDownList);
  held.SetColWidth(80);
  // Without the grid's width setting the editor holds the column at its own 80, and any other
  // width set on it goes back to 80.
  held.SetParentColWidth(false);
  QCOMPARE(g.grid->ColWidths(1), 80);
  g.grid->SetColWidths(1, 200);  // the program or the user widens it: it comes back
  QCOMPARE(g.grid->ColWidths(1), 80);

  tZolGridEditor& automatic = g.Editor(2, esDropDown);
  g.grid->SetAutoSizeCols(true);
  const int before = g.grid->ColWidths(2);
  const QString wide = "a text much wider than sixty-four pixels";
  g.grid->SetCellText(2, 1, wide);
  // The automatic width is the text's width with "XX" added plus 16 pixels, unless the column is
  // already wider.
  const int wanted = QFontMetrics(g.grid->NormalFont()).horizontalAdvance(wide + "XX") + 16;
  QCOMPARE(g.grid->ColWidths(2), std::max(before, wanted));
  g.grid->SetCellText(2, 1, "x");  // columns only grow
  QCOMPARE(g.grid->ColWidths(2), std::max(before, wanted));
  // With the editor's own setting off, a wider text no longer widens column 2.
  automatic.SetParentAutoSizeColumn(false);  // its own setting (off) now
  g.grid->SetCellText(2, 2, wide + wide);
  QCOMPARE(g.grid->ColWidths(2), std::max(before, wanted));
  QCOMPARE(g.grid->ColWidths(1), 80);  // a held column ignores the grid's automatic width
}

void TestZolGeneralGrid::FixedCellsStayWhileScrolling() {
  tGrid g;
  g.grid->SetRowCount(40);
  g.grid->SetColCount(30);
  g.window.resize(300, 200);
  ShowActivated(g.window);
  // Scrolling to the far end of both bars still leaves row 0 along the top and column 0 along the
  // left of the viewport.
  g.grid->verticalScrollBar()->setValue(g.grid->verticalScrollBar()->maximum());
  g.grid->horizontalScrollBar()->setValue(g.grid->horizontalScrollBar()->maximum());
  int col = -1, row = -1;
  QVERIFY(g.grid->MouseToCell(QPoint(g.grid->viewport()->width() - 5, 2), col, row));  // along the top: the title row
  QCOMPARE(row, 0);
  // A column past 5 along the top shows the columns did scroll while the title row stayed.
  QVERIFY(col > 5);
  QCOMPARE(g.grid->CellRect(col, 0).top(), 0);
  QVERIFY(g.grid->MouseToCell(QPoint(2, g.grid->viewport()->height() - 5), col, row));  // along the left: the fixed column
  QCOMPARE(col, 0);
  QVERIFY(row > 5);
  QCOMPARE(g.grid->CellRect(0, row).left(), 0);
  // A selected cell is scrolled to just below and right of the fixed cells, not under them.
  g.grid->SetCurrentCell(1, 1);
  // The selected cell starts right where the fixed row and fixed column end.
  QCOMPARE(g.grid->CellRect(1, 1).top(), g.grid->RowHeights(0));
  QCOMPARE(g.grid->CellRect(1, 1).left(), g.grid->ColWidths(0));
}

void TestZolGeneralGrid::UpdateRowHeights_data() {
  QTest::addColumn<QList<int>>("styles");
  QTest::addColumn<int>("margin");
  QTest::addColumn<int>("minimum");
  QTest::addColumn<QString>("expected");  // "minimum", "text" (margins added) or "pictures"
  // Text rows follow the margin only where an editor with a text control stands; with esNone the
  // minimum 16 is all that remains.
  QTest::newRow("no editor with text rows") << QList<int>{esNone} << 25 << 16 << "minimum";
  QTest::newRow("text rows, margin 25") << QList<int>{esMaskEdit} << 25 << 16 << "text";
  QTest::newRow("text rows, margin 100") << QList<int>{esSpinEdit} << 100 << 16 << "text";
  // Pictures count only on the esImageList column; the mask edit was given the same pictures and
  // does not count.
  QTest::newRow("taller pictures") << QList<int>{esMaskEdit, esImageList} << 25 << 16 << "pictures";
  QTest::newRow("minimum bound") << QList<int>{esDropDown} << 25 << 90 << "minimum";
}

void TestZolGeneralGrid::UpdateRowHeights() {
  QFETCH(QList<int>, styles);
  QFETCH(int, margin);
  QFETCH(int, minimum);
  QFETCH(QString, expected);
  tGrid g;
  g.grid->SetTextVMargin100(margin);
  g.grid->SetMinRowHeight(minimum);
  // Editors go on columns 1 and up, one for each style, each given the 40-pixel pictures.
  for (int i = 0; i < styles.size(); ++i) g.Editor(i + 1, tZolEditorStyle(styles[i])).SetImages(&g.images);
  g.grid->SetAutoSizeRows(true);
  // The margin is per hundred of the font height, added above and below: margin 25 gives height ×
  // 150 / 100, and margin 100 gives three font heights.
  const int text = QFontMetrics(g.grid->NormalFont()).height() * (2 * margin + 100) / 100;
  const int height = expected == "minimum" ? minimum : expected == "text" ? text : g.images.Height();
  QCOMPARE(g.grid->DefaultRowHeight(), height);
  QCOMPARE(g.grid->RowHeights(2), height);
}

void TestZolGeneralGrid::FailingHandlerShowsItsMessage() {
  tZolScriptedDialogs dialogs;
  tZolDialogsOverride use(dialogs);
  tGrid g;
  tZolGridEditor& editor = g.Editor(2, esMaskEdit);
  g.grid->OnCellEditChange = [](int, int, const QString& value) {
    // Throws on the first keystroke only, when the text is "a".
    if (value == "a") throw TalvexError(u"Unable to create child");
  };
  ShowActivated(g.window);
  g.Select(2, 1);
  QTest::keyClicks(editor.MaskEdit(), "ab");
  QCOMPARE(dialogs.Errors, QStringList{"Unable to create child"});
  // The error ends in the box instead of leaving the event loop, and the second keystroke still
  // makes "ab".
  QCOMPARE(g.grid->GetCellText(2, 1), QString("ab"));  // the next keystroke went on as usual
}

void TestZolGeneralGrid::EditorsAndGridOutliveEachOther() {
  auto grid = std::make_unique<TZolGeneralGrid>();
  tZolGridEditor editor;
  editor.SetZolGrid(grid.get());
  editor.SetStyle(esMaskEdit);
  {
    tZolGridEditor goneFirst;
    goneFirst.SetZolGrid(grid.get());
    goneFirst.SetColumn(2);
    // An editor destroyed before its grid leaves the grid, so column 2 has no editor afterwards.
    QVERIFY(grid->EditorForColumn(2) == &goneFirst);
  }
  QVERIFY(grid->EditorForColumn(2) == nullptr);
  grid.reset();
  QVERIFY(editor.ZolGrid() == nullptr);
  // Destroying the grid first clears the editor's grid and its control.
  QVERIFY(editor.Control() == nullptr);  // it sat on the grid and went with it
  editor.SetStyle(esSpinEdit);            // still usable on its own
  // Setting a style on an editor with no grid still creates its control.
  QVERIFY(editor.SpinEdit() != nullptr);

  tGrid shown;  // a grid destroyed while its control has the focus
  tZolGridEditor& focused = shown.Editor(2, esDropDown);
  ShowActivated(shown.window);
  shown.Select(2, 1);
  QVERIFY(tGrid::Over(focused, 2, 1));
  // Deleting the grid takes it off the window's children, so the window does not delete it again.
  delete shown.grid;
  // What was queued for the gone grid, and the controls it let go, run and go without harm.
  QCoreApplication::sendPostedEvents();
  // Qt sends DeferredDelete events only when that type is asked for, so this second call runs any
  // deferred deletions the first one left.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(focused.ZolGrid() == nullptr);
  QVERIFY(focused.Control() == nullptr);
}

// Registers the class with the controls test program, and the moc include follows for the Q_OBJECT
// class declared in this file.
TALVEX_CONTROLS_TEST(TestZolGeneralGrid)
#include "ZolGeneralGrid_test.moc"
