// The window's pages and their fixed texts. The Rules page is a widget of its own
// (UnitPropertiesRules.h); the texts of the Notes page are shown only, nothing reads them.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "editor/UnitProperties.h"
#include "editor/UnitPropertiesLayout.h"
#include "editor/UnitPropertiesRules.h"

namespace {

// A column with no margins or spacing, so a page's bar and its memo sit edge to edge against the
// tab sheet's frame.
QVBoxLayout* PageColumn(QWidget* page) {
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

// One of the Notes page's boxes: a caption around a memo of fixed lines.
QGroupBox* NoteBox(QWidget* page, const QString& caption, const QStringList& lines) {
  // The memo inside is as wide as its longest line (layout::NoteMemo), so each box is at least
  // that wide plus its 2-pixel margins.
  auto* box = new QGroupBox(caption, page);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(2, 2, 2, 2);
  column->addWidget(layout::NoteMemo(box, lines));
  return box;
}

}  // namespace

// Builds the Test page and fills the window's fields for its buttons, sample memo and status
// label; the preview half comes from BuildPreview.
QWidget* TFormProperties::BuildTestPage() {
  auto* page = new QWidget(PageControlProperties);
  auto* column = PageColumn(page);
  auto* bar = layout::Bar(page, 41);
  // The cast holds because layout::Bar always gives its strip a QHBoxLayout.
  auto* row = static_cast<QHBoxLayout*>(bar->layout());
  SpeedButtonTestLoad = layout::SpeedButton(bar, QStyle::SP_DialogOpenButton, QString(), "Open Test File");
  SpeedButtonTestSave = layout::SpeedButton(bar, QStyle::SP_DialogSaveButton, QString(), "Save Test File");
  SpeedButtonTestSaveAs = layout::SpeedButton(bar, QStyle::SP_DialogSaveButton, "...", "Save Test As");
  // SP_CustomBase makes these three buttons text-only and at least 75 pixels wide, unlike the
  // picture buttons before them.
  SpeedButtonTest = layout::SpeedButton(bar, QStyle::SP_CustomBase, "Test", QString());
  SpeedButtonScrunch = layout::SpeedButton(bar, QStyle::SP_CustomBase, "Scrunch", QString());
  SpeedButtonReset = layout::SpeedButton(bar, QStyle::SP_CustomBase, "Reset", QString());
  // Reset starts disabled: there is nothing to set back until Test or Scrunch has replaced the
  // sample, and RunOnSample enables it.
  SpeedButtonReset->setEnabled(false);
  for (QToolButton* button : {SpeedButtonTestLoad, SpeedButtonTestSave, SpeedButtonTestSaveAs,
                              SpeedButtonTest, SpeedButtonScrunch, SpeedButtonReset})
    row->addWidget(button);
  LabelPreview = new QLabel(bar);
  // The stretch factor of 1 gives the label all the bar's width the buttons leave, so the message
  // of a failed preview has room.
  row->addWidget(LabelPreview, 1);
  OnClick(SpeedButtonTestLoad, &TFormProperties::SpeedButtonTestLoadClick);
  OnClick(SpeedButtonTestSave, &TFormProperties::SpeedButtonTestSaveClick);
  OnClick(SpeedButtonTestSaveAs, &TFormProperties::SpeedButtonTestSaveAsClick);
  OnClick(SpeedButtonTest, &TFormProperties::SpeedButtonTestClick);
  OnClick(SpeedButtonScrunch, &TFormProperties::SpeedButtonScrunchClick);
  OnClick(SpeedButtonReset, &TFormProperties::SpeedButtonResetClick);
  column->addWidget(bar);

  // The sample on the left, the preview of its formatting on the right.
  auto* sides = new QSplitter(Qt::Horizontal, page);
  // MemoTest must exist before BuildPreview runs below: the preview copies its font and listens to
  // its textChanged signal.
  MemoTest = new QPlainTextEdit(sides);
  MemoTest->setFont(layout::SampleFont());
  MemoTest->setLineWrapMode(QPlainTextEdit::NoWrap);
  // With both scroll bars always on, the area left for text keeps its size as lines grow past the
  // edge.
  MemoTest->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoTest->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoTest->setPlaceholderText(
      "Type or paste some Pascal here, or open a test file.\n\n"
      "The preview beside it shows the sample formatted by the rules as they are now, a moment after "
      "every change to the rules, the capitalisation list or the sample, and marks the lines that "
      "changed. Click a word in the preview to see which rules acted on it.\n\n"
      "Test (F5) formats the sample itself; Reset brings back the stored sample.");
  sides->addWidget(MemoTest);
  sides->addWidget(BuildPreview(sides));
  // Equal stretch factors split the width the splitter gains evenly between sample and preview.
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 1);
  column->addWidget(sides, 1);
  return page;
}

QWidget* TFormProperties::BuildRulesPage() {
  auto* page = new QWidget(PageControlProperties);
  // The page only wraps TRulesPage in a margin-free column.
  RulesPage = new TRulesPage(page);
  PageColumn(page)->addWidget(RulesPage);
  return page;
}

QWidget* TFormProperties::BuildCapitalisationPage() {
  auto* page = new QWidget(PageControlProperties);
  auto* column = PageColumn(page);
  // The two strings are joined with a line break, so the second one starts on a new line however
  // the first one wraps.
  MemoCapitalisationNotes = layout::NoteMemo(
      page,
      {"This page is a list of predefined capitalisation of words. Typically this will be keywords, but can "
       "include other things too. The capitalisation in the list is what will be used in the final code. "
       "For other ",
       "words (in the source) the first occurrance will decide the capitalisation."});
  MemoCapitalisationNotes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Overrides NoteMemo's longest-line width, which would otherwise hold the page at least as wide
  // as the first string unwrapped.
  MemoCapitalisationNotes->setMinimumWidth(0);  // wrapped: as wide as the page
  // 41 pixels, the same height as the bars of the Test and Comments pages.
  MemoCapitalisationNotes->setFixedHeight(41);
  MemoCapitalisationNotes->setFrameShape(QFrame::NoFrame);
  // Three wrapped lines fit in the strip without a scroll bar.
  MemoCapitalisationNotes->document()->setDocumentMargin(1);
  MemoCapitalisationNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->addWidget(MemoCapitalisationNotes);
  // The editable list itself takes all the height below the notes.
  MemoCapitalisation = new QPlainTextEdit(page);
  column->addWidget(MemoCapitalisation, 1);
  return page;
}

QWidget* TFormProperties::BuildNotesPage() {
  // The boxes keep their lines whole; where the window is narrower than they are (a small
  // screen, a large scale factor), the page scrolls.
  auto* page = new QWidget(PageControlProperties);
  auto* scroll = new QScrollArea(page);
  // Being resizable, the boxes widen with the page and scroll only once the page is narrower than
  // their combined minimum widths.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  PageColumn(page)->addWidget(scroll);
  auto* boxes = new QWidget(scroll);
  scroll->setWidget(boxes);
  auto* grid = new QGridLayout(boxes);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(4);
  // Split at each '|', this gives 14 lines, one symbol each: ":=", "=", "<=" and so on to "--".
  const QString maths = ":=|=|<=|>=|<>|+|-|* (but not '*)')|/ (but not //)|^|^++|^--|++|--";
  grid->addWidget(NoteBox(boxes, "Maths Symbols", maths.split(u'|')), 0, 0);
  grid->addWidget(NoteBox(boxes, "Comments and pragmas",
                          {"{$...}  Pragma", "(*$...*) Pragma", "{...} MultiLine Comment (if not a pragma)",
                           "(*...*) MultiLine Comment (if not a pragma)", "// Line Comment"}),
                  0, 1);
  grid->addWidget(
      NoteBox(boxes, "Permitted Rules",
              {"Lines Before", "Lines After", "Change Indent Before", "Change Indent After", "Space Before",
               "Space After", "Global Tabstop Before", "Global Tabstop After", "Set Global Tabstop"}),
      0, 2);
  grid->addWidget(NoteBox(boxes, "Stop",
                          {"Checking the 'stop' ", "column prevents ", "further rules being ",
                           "executed if this one ", "succeeds"}),
                  0, 3);
  // Spans row 0 and row 1 in column 4, so it stands beside both rows of boxes.
  grid->addWidget(
      NoteBox(boxes, "Order",
              {"Where multiple rules ", "apply, order is only ", "importantant if the ", "section changes. ",
               "When a section is ", "changed the indent is ", "restored to the ", "previous value, so a ",
               "'change indent after' ", "must be done AFTER ", "a change of section!", "Likewise a 'change ",
               "indent before' must ", "be done BEFORE a ", "change of section."}),
      0, 4, 2, 1);
  grid->addWidget(
      NoteBox(boxes, "Brackets",
              {"( Opening Bracket", "[ Opening Bracket", "] Closing Bracket", ") Closing Bracket"}),
      1, 0);
  grid->addWidget(
      NoteBox(boxes, "Others",
              {"Anything else other than a name or number", "e.g.", ":", ";", ".", ",", "|", "$", "%", "",
               "(but also includes non-legal characters such ", QString::fromUtf8("as !, ¬ etc.)")}),
      1, 1);
  grid->addWidget(
      NoteBox(boxes, "Values and Wildcards",
              {"Values limit selection. ? and * are wild cards.", "",
               "\\ means that the following value is a litteral,", "e.g.", "\\\\ = \\", "\\* = *", "\\? = ?",
               "", "which allows these values to be included ", "when not used as wild cards."}),
      1, 2);
  grid->addWidget(
      NoteBox(boxes, "Global Tabstop",
              {"Setting a global ", "tabstop > 0 sets the ", "value to after the ", "end of the test ",
               "value. Setting <=0 ", "sets it at or before ", "beginning of test ", "value.", "",
               "Only the highest ", "global value set is ", "used."}),
      1, 3);
  // The Order box reaches down beside the lower row; the boxes share what their lines leave.
  for (int column = 0; column < 5; ++column) grid->setColumnStretch(column, 1);

  return page;
}

QWidget* TFormProperties::BuildCommentsPage() {
  auto* page = new QWidget(PageControlProperties);
  auto* column = PageColumn(page);
  // The same 41-pixel bar as the Test page, used here to hold one centred caption.
  auto* panel = layout::Bar(page, 41);
  auto* caption = new QLabel("This page is for notes and reminders and is saved with the tvx File", panel);
  caption->setAlignment(Qt::AlignCenter);
  // The bar's layout is a row, so the label, alone in it, fills it and centres its text.
  panel->layout()->addWidget(caption);
  column->addWidget(panel);
  // MemoComments takes the rest of the page's height.
  MemoComments = new QPlainTextEdit(page);
  column->addWidget(MemoComments, 1);
  return page;
}
