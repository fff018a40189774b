// Drag and drop on the Rules page: a rule is taken by its handle (column 0), moved to another
// row or, over a tab, to another section, copied when Ctrl was held at the start, and deleted
// on the waste bin. The handlers decide; the event filter below carries Qt's mouse and drag
// events to them.
#include <optional>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolTip>

#include "controls/ZolGeneralGrid.h"
#include "controls/ZolGuard.h"
#include "editor/RuleHistory.h"
#include "editor/UnitPropertiesRules.h"
#include "rules/UnitFile.h"

namespace {

/// What a rule drag carries: nothing but its kind; the page's drag state says which rule.
const QString kRuleDragFormat = QStringLiteral("application/x-talvex-beautifier-rule");

bool IsRuleDrag(const QDropEvent& event) { return event.mimeData() && event.mimeData()->hasFormat(kRuleDragFormat); }

/// Answers a drag event: accepted with the drag's own action, or refused.
void Answer(QDropEvent& event, bool accept, bool copy) {
  event.setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
  event.setAccepted(accept);
}

}  // namespace

// ---- the handlers

bool TRulesPage::DragSourceExists() const {
  const tBeautifierRuleBlockArray& sections = *EnsureCurrentRuleSet().RuleBlocks;
  return DragSourceTab >= 0 && DragSourceTab < sections.SectionCount() && DragSourceRow >= 1 &&
         DragSourceRow <= sections.GetSection(DragSourceTab).Rules->RuleCount();
}

bool TRulesPage::ZolGeneralGridRulesMouseDown(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                              const QPoint& position) {
  const Qt::KeyboardModifiers keys =
      modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (buttons != Qt::LeftButton || (keys != Qt::NoModifier && keys != Qt::ControlModifier)) return false;
  int col = -1;
  int row = -1;
  if (!ZolGeneralGridRules->MouseToCell(position, col, row) || col != 0 || row < 1 || row > RuleCount()) return false;
  DragSourceRow = row;
  DragIsCopy = keys == Qt::ControlModifier;
  DragSourceTab = TabControlRules->currentIndex();
  pressPosition_ = position;
  dragArmed_ = true;
  EditBlockName->setFocus(Qt::MouseFocusReason);
  return true;
}

bool TRulesPage::ZolGeneralGridRulesDragOver(const QPoint& position) const {
  int col = -1;
  int row = -1;
  if (!DragSourceExists() || !CurrentSection() || !ZolGeneralGridRules->MouseToCell(position, col, row)) return false;
  const int n = RuleCount();
  if (row >= 1 && row <= n) return row != DragSourceRow;  // also in another section
  if (row == n + 1) return DragIsCopy;                     // the new-rule row: copies go to the end
  return false;
}

void TRulesPage::ZolGeneralGridRulesDragDrop(const QPoint& position) {
  if (!ZolGeneralGridRulesDragOver(position)) return;
  int col = -1;
  int row = -1;
  ZolGeneralGridRules->MouseToCell(position, col, row);
  const int t = row - 1;
  const int from = DragSourceRow - 1;
  tBeautifierRuleList& target = *CurrentSection()->Rules;
  tBeautifierRuleList& source = *EnsureCurrentRuleSet().GetSection(DragSourceTab).Rules;
  std::optional<tRuleHistory::tStep> step;
  if (History) step.emplace(*History);
  if (DragIsCopy) {
    target.InsertCopy(source.GetRule(from), t);
  } else if (TabControlRules->currentIndex() == DragSourceTab) {
    target.MoveItem(from, t);
  } else {
    target.InsertCopy(source.GetRule(from), t);
    source.DeleteItem(from);
  }
  FillRulesGrid();
}

void TRulesPage::ZolGeneralGridRulesEndDrag() { dragArmed_ = false; }

bool TRulesPage::TabControlRulesDragOver(const QPoint& position) {
  for (int tab = 0; tab < TabControlRules->count(); ++tab) {
    if (!TabControlRules->tabRect(tab).adjusted(0, 0, 1, 1).contains(position)) continue;  // edges included
    {
      const QSignalBlocker quiet(TabControlRules);  // shown once, below
      TabControlRules->setCurrentIndex(tab);
    }
    TabControlRulesChange();
    break;
  }
  return false;
}

bool TRulesPage::ImageWasteBinDragOver() const { return !DragIsCopy && DragSourceExists(); }

void TRulesPage::ImageWasteBinDragDrop() {
  if (!ImageWasteBinDragOver()) return;
  std::optional<tRuleHistory::tStep> step;
  if (History) step.emplace(*History);
  EnsureCurrentRuleSet().GetSection(DragSourceTab).Rules->DeleteItem(DragSourceRow - 1);
  EditBlockName->setFocus(Qt::OtherFocusReason);
  FillRulesGrid();
}

// ---- Qt's events

bool TRulesPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ZolGeneralGridRules->viewport()) return GridEvent(event);
  if (watched == TabControlRules) return TabBarEvent(event);
  if (watched == ImageWasteBin) return WasteBinEvent(event);
  return QWidget::eventFilter(watched, event);
}

bool TRulesPage::GridEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto& mouse = static_cast<const QMouseEvent&>(*event);
      bool armed = false;
      Guarded(this, [&] { armed = ZolGeneralGridRulesMouseDown(mouse.buttons(), mouse.modifiers(), mouse.position().toPoint()); });
      return armed;  // a press on a handle is the page's; any other is the grid's
    }
    case QEvent::MouseMove: {
      if (!dragArmed_) return false;
      const auto& mouse = static_cast<const QMouseEvent&>(*event);
      if (!(mouse.buttons() & Qt::LeftButton)) {
        dragArmed_ = false;
        return false;
      }
      if ((mouse.position().toPoint() - pressPosition_).manhattanLength() >= QApplication::startDragDistance()) StartDrag();
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!dragArmed_) return false;
      dragArmed_ = false;  // pressed and let go without moving: no drag
      return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto& drag = static_cast<QDragMoveEvent&>(*event);
      if (!IsRuleDrag(drag)) return false;
      bool accept = false;
      Guarded(this, [&] { accept = ZolGeneralGridRulesDragOver(drag.position().toPoint()); });
      // The entry is taken in any case: Qt sends moves only to the widget that took it.
      Answer(drag, accept || event->type() == QEvent::DragEnter, DragIsCopy);
      return true;
    }
    case QEvent::Drop: {
      auto& drop = static_cast<QDropEvent&>(*event);
      if (!IsRuleDrag(drop)) return false;
      bool accept = false;
      Guarded(this, [&] {
        accept = ZolGeneralGridRulesDragOver(drop.position().toPoint());
        ZolGeneralGridRulesDragDrop(drop.position().toPoint());
      });
      Answer(drop, accept, DragIsCopy);
      return true;
    }
    case QEvent::ToolTip: {
      const auto& help = static_cast<const QHelpEvent&>(*event);
      int col = -1;
      int row = -1;
      QString tip;
      if (ZolGeneralGridRules->MouseToCell(help.pos(), col, row)) Guarded(this, [&] { tip = CellTip(col, row); });
      if (tip.isEmpty())
        QToolTip::hideText();
      else
        QToolTip::showText(help.globalPos(), tip, ZolGeneralGridRules->viewport());
      return true;
    }
    case QEvent::Resize:
      Guarded(this, [this] { FitColumns(); });
      return false;
    default:
      return false;
  }
}

bool TRulesPage::TabBarEvent(QEvent* event) {
  if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove) return false;
  auto& drag = static_cast<QDragMoveEvent&>(*event);
  if (!IsRuleDrag(drag)) return false;
  bool accept = false;
  Guarded(this, [&] { accept = TabControlRulesDragOver(drag.position().toPoint()); });
  // The enter is taken so that moves keep coming while the drag passes along the tabs.
  Answer(drag, accept || event->type() == QEvent::DragEnter, DragIsCopy);
  return true;
}

bool TRulesPage::WasteBinEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto& drag = static_cast<QDragMoveEvent&>(*event);
      if (!IsRuleDrag(drag)) return false;
      bool accept = false;
      Guarded(this, [&] { accept = ImageWasteBinDragOver(); });
      Answer(drag, accept, DragIsCopy);
      return true;
    }
    case QEvent::Drop: {
      auto& drop = static_cast<QDropEvent&>(*event);
      if (!IsRuleDrag(drop)) return false;
      bool accept = false;
      Guarded(this, [&] {
        accept = ImageWasteBinDragOver();
        ImageWasteBinDragDrop();
      });
      Answer(drop, accept, DragIsCopy);
      return true;
    }
    default:
      return false;
  }
}

void TRulesPage::StartDrag() {
  dragArmed_ = false;
  TZolGeneralGrid& grid = *ZolGeneralGridRules;
  auto* data = new QMimeData;
  data->setData(kRuleDragFormat, QByteArray::number(DragSourceRow));
  auto* drag = new QDrag(grid.viewport());
  drag->setMimeData(data);
  // The row being carried, as the mouse picked it up.
  const QRect row = grid.CellRect(0, DragSourceRow).united(grid.CellRect(grid.ColCount() - 1, DragSourceRow));
  drag->setPixmap(grid.viewport()->grab(row));
  drag->setHotSpot(pressPosition_ - row.topLeft());
  const QPointer<TRulesPage> alive(this);
  drag->exec(Qt::MoveAction | Qt::CopyAction, DragIsCopy ? Qt::CopyAction : Qt::MoveAction);
  if (alive) ZolGeneralGridRulesEndDrag();
}
