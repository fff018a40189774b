// The window's keys: undo and redo of the rule set's edits (Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y),
// Test (F5) and saving the rule file (Ctrl+S). Undo reaches every edit of the rules, the
// sections and the capitalisation list; the sample memo keeps Ctrl+Z for its own typing.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include "controls/ZolGuard.h"
#include "editor/RuleHistory.h"
#include "editor/UnitProperties.h"
#include "editor/UnitPropertiesRules.h"

namespace {

bool IsUndoKey(const QKeyEvent& key) {
  return key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo) ||
         key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
         key.keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

}  // namespace

void TFormProperties::BuildActions() {
  const auto action = [this](const QString& text, const QList<QKeySequence>& keys, void (TFormProperties::*handler)()) {
    auto* made = new QAction(text, this);
    made->setShortcuts(keys);
    made->setShortcutContext(Qt::WindowShortcut);
    connect(made, &QAction::triggered, this, [this, handler] { Guarded(this, [&] { (this->*handler)(); }); });
    addAction(made);
    return made;
  };
  ActionUndo = action("Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TFormProperties::UndoClick);
  ActionRedo = action("Redo", {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
                      &TFormProperties::RedoClick);
  ActionTest = action("Test", {QKeySequence(Qt::Key_F5)}, &TFormProperties::SpeedButtonTestClick);
  ActionSaveRules = action("Save the rule file", {QKeySequence(Qt::CTRL | Qt::Key_S)}, &TFormProperties::SpeedButtonTVXSaveClick);
  ActionUndo->setEnabled(false);
  ActionRedo->setEnabled(false);
  qApp->installEventFilter(this);
}

void TFormProperties::UndoClick() {
  History().Undo();
  ShowUndone();
}

void TFormProperties::RedoClick() {
  History().Redo();
  ShowUndone();
}

void TFormProperties::UpdateUndoActions() {
  ActionUndo->setEnabled(History().CanUndo());
  ActionRedo->setEnabled(History().CanRedo());
}

void TFormProperties::ShowUndone() {
  UpdateUndoActions();
  RulesPage->ShowRuleSetAgain(History().LastPath());
  SchedulePreview();
}

// The edits of this window take Ctrl+Z as the window's undo: their own undo knows only their
// own typing, and the rule set's history already holds it. The sample is no rule set's.
bool TFormProperties::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && watched != MemoTest) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && widget->window() == this && IsUndoKey(static_cast<const QKeyEvent&>(*event))) return true;
  }
  return QDialog::eventFilter(watched, event);
}
