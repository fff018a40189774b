// Shows the general grid with a column editor of each of the seven styles, a spin edit with an
// error font, and a log of the grid's events.
//   talvex_controls_demo               an interactive window
//   talvex_controls_demo --shots DIR   saves DIR/grid-<column>.png with each column's input
//                                      control shown over its selected cell, and
//                                      DIR/prompt.png with the not-saved prompt, then quits
#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <cstdio>

#include "controls/UnitFileNotSaved.h"
#include "controls/ZolGeneralGrid.h"
#include "controls/ZolImageList.h"
#include "controls/ZolSpinEdit.h"

namespace {

QPixmap CheckBox(bool crossed) {
  QPixmap picture(40, 24);
  picture.fill(QColor(192, 192, 192));
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  painter.fillRect(12, 4, 16, 16, Qt::white);
  painter.drawRect(12, 4, 15, 15);
  if (crossed) {
    painter.drawLine(15, 7, 24, 16);
    painter.drawLine(24, 7, 15, 16);
  }
  return picture;
}

QPixmap Dot(QColor colour) {
  QPixmap picture(20, 20);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.drawEllipse(3, 3, 14, 14);
  return picture;
}

struct tDemo {
  QWidget window;
  TZolGeneralGrid* grid = nullptr;
  tZolImageList checkBoxes{40, 24};
  tZolImageList dots{20, 20};
  QStringList tokenTypes{"None", "NewLine", "Whitespace", "Name Or Label", "Maths Symbol"};
  QStringList actions{"Space Before", "Space After", "Line Before", "Line After"};
  QStringList dotNames{"0", "1", "2"};
  std::vector<std::unique_ptr<tZolGridEditor>> editors;

  void AddEditor(int column, tZolEditorStyle style, const QString& title) {
    auto editor = std::make_unique<tZolGridEditor>();
    editor->SetZolGrid(grid);
    editor->SetColumn(column);
    editor->SetTitles({title});
    if (style == esImageList) editor->SetImages(&checkBoxes);
    if (style == esDropDownImageList) editor->SetImages(&dots);
    editor->SetItemsList(style == esDropDownList ? &actions : style == esDropDownImageList ? &dotNames : &tokenTypes);
    editor->SetStyle(style);
    editors.push_back(std::move(editor));
  }

  tDemo() {
    checkBoxes.Add(CheckBox(false));
    checkBoxes.Add(CheckBox(true));
    for (QColor colour : {QColor(Qt::red), QColor(Qt::darkGreen), QColor(Qt::blue)}) dots.Add(Dot(colour));

    window.setWindowTitle("Talvex controls");
    auto* layout = new QVBoxLayout(&window);
    grid = new TZolGeneralGrid(&window);
    layout->addWidget(grid);
    grid->SetColCount(8);
    grid->SetRowCount(6);
    grid->SetAutoSizeRows(true);
    grid->SetColWidths(0, 16);
    for (int c = 1; c < 8; ++c) grid->SetColWidths(c, 130);
    AddEditor(1, esNone, "None");
    AddEditor(2, esMaskEdit, "Mask Edit");
    AddEditor(3, esDropDown, "Drop Down");
    AddEditor(4, esDropDownList, "Drop Down List");
    AddEditor(5, esImageList, "Image List");
    AddEditor(6, esSpinEdit, "Spin Edit");
    AddEditor(7, esDropDownImageList, "Image Combo");
    grid->SetColWidths(7, 60);  // the image combo's style narrowed it to its pictures
    editors[4]->SetParentColWidth(false);
    editors[4]->SetColWidth(60);
    const QStringList rows[] = {{"plain", "begin", "Whitespace", "Line After", "1", "2", "0"},
                                {"text", "end", "Name Or Label", "space before", "0", "-4", "2"},
                                {"cells", "x := 1", "custom", "Space After", "", "abc", "1"},
                                {"", "", "", "", "5", "", ""}};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 7; ++c) grid->SetCellText(c + 1, r + 1, rows[r][c]);

    auto* spinRow = new QHBoxLayout;
    spinRow->addWidget(new QLabel("Spin edit 1..10 (italic when invalid):"));
    auto* spin = new TZolSpinEdit(&window);
    spin->SetMinValue(1);
    spin->SetMaxValue(10);
    QFont error = spin->font();
    error.setItalic(true);
    spin->SetErrorFont(&error);
    spin->SetText("12");
    spinRow->addWidget(spin);
    auto* readOnly = new TZolSpinEdit(&window);
    readOnly->SetReadOnly(true);
    spinRow->addWidget(new QLabel("read-only:"));
    spinRow->addWidget(readOnly);
    spinRow->addStretch();
    layout->addLayout(spinRow);

    auto* log = new QPlainTextEdit(&window);
    log->setReadOnly(true);
    log->setMaximumHeight(90);
    layout->addWidget(log);
    grid->OnCellEditChange = [log](int col, int row, const QString& value) {
      log->appendPlainText(QString("OnCellEditChange(%1, %2, \"%3\")").arg(col).arg(row).arg(value));
    };
    window.resize(1000, 360);
  }
};

// Each picture is taken once what the step before it queued has run; grab() paints the window
// itself, so nothing waits for the window system to show it.
void Shoot(QWidget& widget, const QString& path) {
  QCoreApplication::sendPostedEvents();
  if (!widget.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void SaveShots(tDemo& demo, const QString& folder) {
  QDir().mkpath(folder);
  // Active at once, so that the grid takes the focus and shows its input controls.
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(&demo.window);
  QT_WARNING_POP
  for (int column = 1; column <= 7; ++column) {
    demo.grid->SetCurrentCell(column, 2);
    demo.grid->setFocus();
    demo.grid->UpdateEditors();
    Shoot(demo.window, QDir(folder).filePath(QString("grid-%1.png").arg(column)));
  }
  // Many rows, scrolled: the title row and the handle column stay.
  demo.grid->SetRowCount(30);
  demo.window.resize(600, 360);
  QCoreApplication::sendPostedEvents();
  demo.grid->verticalScrollBar()->setValue(demo.grid->verticalScrollBar()->maximum());
  demo.grid->horizontalScrollBar()->setValue(90);
  Shoot(demo.window, QDir(folder).filePath("grid-scrolled.png"));
  TFormFileNotSaved prompt(&demo.window);
  prompt.show();
  Shoot(prompt, QDir(folder).filePath("prompt.png"));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tDemo demo;
  demo.window.show();
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == "--shots") {
    SaveShots(demo, args[2]);
    return 0;
  }
  demo.window.activateWindow();
  return app.exec();
}
