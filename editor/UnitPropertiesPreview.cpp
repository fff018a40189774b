// The Test page's live preview: the sample formatted by the rules in memory, again and again as
// the rules, the capitalisation list or the sample change (once the edits pause), with the
// lines the rules changed marked; and, for the token clicked in it, the rules that acted there.
#include <algorithm>

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/ZolGuard.h"
#include "controls/ZolStrings.h"
#include "editor/PreviewMemo.h"
#include "editor/RuleExplanations.h"
#include "editor/UnitProperties.h"
#include "editor/UnitPropertiesRules.h"
#include "rules/UnitFile.h"

namespace {

/// An identifier as the editor shows it: "ra_Space_Before" as "Space Before".
QString DisplayName(const String& identifier) {
  // Drops everything up to and including the first underscore, then turns any later underscores
  // into spaces; a name without an underscore comes back unchanged.
  const QString text = Q(identifier);
  const qsizetype underscore = text.indexOf(u'_');
  QString name = underscore < 0 ? text : text.mid(underscore + 1);
  return name.replace(u'_', u' ');
}

// Column indexes of ListRulesActed, in the order of its header labels.
enum { kColSection, kColRule, kColAction, kColParm };

}  // namespace

QWidget* TFormProperties::BuildPreview(QWidget* parent) {
  auto* split = new QSplitter(Qt::Vertical, parent);
  MemoPreview = new TPreviewMemo(split);
  // Uses MemoTest's font, so MemoTest must be built before this; sample and preview lines then
  // line up column for column.
  MemoPreview->setFont(MemoTest->font());
  MemoPreview->setToolTip("The sample as the rules format it; changed lines are marked. "
                          "Click a word to see the rules that acted on it.");
  ListRulesActed = new QTreeWidget(split);
  ListRulesActed->setRootIsDecorated(false);
  ListRulesActed->setHeaderLabels({"Section", "Rule", "Action", "Parm"});
  ListRulesActed->header()->setStretchLastSection(true);
  ListRulesActed->setColumnWidth(kColSection, 140);
  ListRulesActed->setColumnWidth(kColRule, 40);
  ListRulesActed->setColumnWidth(kColAction, 150);
  ListRulesActed->setToolTip("The rules that acted on the word clicked in the preview, in the order they acted. "
                             "Double-click one to show it on the Rules page.");
  split->addWidget(MemoPreview);
  split->addWidget(ListRulesActed);
  split->setStretchFactor(0, 4);
  split->setStretchFactor(1, 1);

  // Restarted by every SchedulePreview, this single-shot timer runs a preview only kPreviewPause
  // (300) ms after the last change: five quick keystrokes cost one run.
  previewTimer_ = new QTimer(this);
  previewTimer_->setSingleShot(true);
  previewTimer_->setInterval(kPreviewPause);
  connect(previewTimer_, &QTimer::timeout, this, [this] { Guarded(this, [this] { UpdatePreview(); }); });
  connect(MemoTest, &QPlainTextEdit::textChanged, this, [this] { SchedulePreview(); });
  // Moving the cursor in the preview, by click or by keys, lists the rules that acted at the new
  // position.
  connect(MemoPreview, &QPlainTextEdit::cursorPositionChanged, this, [this] {
    const QTextCursor cursor = MemoPreview->textCursor();
    Guarded(this, [&] { ShowRulesAt(cursor.blockNumber(), cursor.positionInBlock()); });
  });
  connect(ListRulesActed, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    Guarded(this, [&] { ListRulesActedDoubleClick(ListRulesActed->indexOfTopLevelItem(item)); });
  });
  return split;
}

void TFormProperties::SchedulePreview() {
  // Before BuildPreview has made the timer, a call does nothing.
  if (previewTimer_) previewTimer_->start();
}

bool TFormProperties::PreviewPending() const { return previewTimer_ && previewTimer_->isActive(); }

void TFormProperties::FlushPreview() {
  if (PreviewPending()) UpdatePreview();
}

void TFormProperties::UpdatePreview() {
  // Stopping the timer first keeps a flushed run from being repeated when the pause would have
  // ended.
  previewTimer_->stop();
  StringList sample;
  // Split at each line break: an empty memo gives one empty line, and text ending in a break gives
  // a last empty line.
  for (const QString& line : MemoTest->toPlainText().split(u'\n')) sample.push_back(S(line));
  preview_ = RunSample(EnsureCurrentRuleSet(), sample);
  QStringList lines;
  for (const String& line : preview_.Output) lines << Q(line);
  MemoPreview->ShowResult(lines.join(u'\n'), preview_.Changed);
  if (!preview_.Error.empty()) {
    LabelPreview->setText("The rules stop here: " + Q(preview_.Error));
    LabelPreview->setStyleSheet("color: #b00000");
  } else {
    // Counts the marked lines: 3 lines marked of 20 output lines shows "Preview: 3 of 20 lines
    // changed".
    const auto changed = std::count(preview_.Changed.begin(), preview_.Changed.end(), true);
    LabelPreview->setText(QString("Preview: %1 of %2 lines changed").arg(changed).arg(preview_.Output.size()));
    LabelPreview->setStyleSheet(QString());
  }
  RulesPage->ShowFired(preview_.Fired);
  const QTextCursor cursor = MemoPreview->textCursor();
  // The list below is rebuilt from the new run at the cursor's current place, since the old run's
  // entries no longer hold.
  ShowRulesAt(cursor.blockNumber(), cursor.positionInBlock());
  emit PreviewUpdated();
}

void TFormProperties::ShowRulesAt(int line, int column) {
  ListRulesActed->clear();
  for (const tRuleActed& acted : preview_.RulesAt(line, column)) {
    auto* item = new QTreeWidgetItem(ListRulesActed);
    item->setText(kColSection, Q(acted.Section));
    // Shown counting from 1; the stored rule index, counting from 0, goes in the item's data.
    item->setText(kColRule, QString::number(acted.Rule.second + 1));
    item->setText(kColAction, DisplayName(acted.Action));
    item->setText(kColParm, Q(acted.Parm));
    // Section and rule indexes kept as item data let the double-click find the rule without
    // reading the shown text.
    item->setData(kColSection, Qt::UserRole, acted.Rule.first);
    item->setData(kColRule, Qt::UserRole, acted.Rule.second);
    item->setToolTip(kColAction, ActionExplanation(Q(acted.Action)));
  }
}

void TFormProperties::ListRulesActedDoubleClick(int row) {
  const QTreeWidgetItem* item = ListRulesActed->topLevelItem(row);
  // A row outside the list gives no item, and nothing happens.
  if (!item) return;
  // The Rules page is made current before the rule is selected on it.
  PageControlProperties->setCurrentWidget(TabSheetRules);
  RulesPage->ShowRule(item->data(kColSection, Qt::UserRole).toInt(), item->data(kColRule, Qt::UserRole).toInt());
}
