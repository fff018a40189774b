// The column editor's input controls: one per style, its value from the cell, and its changes
// into the cell (every change at once, reported through the grid's events).
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "controls/ZolGeneralGrid.h"
#include "controls/ZolGuard.h"
#include "controls/ZolImageComboBox.h"
#include "controls/ZolImageList.h"
#include "controls/ZolSpinEdit.h"
#include "platform/Strings.h"

// Each accessor casts the one current control and answers null when there is none or it is of
// another kind. ComboBox also answers for the image combo box, since that is a QComboBox.
QComboBox* tZolGridEditor::ComboBox() const { return qobject_cast<QComboBox*>(control_.data()); }
TZolSpinEdit* tZolGridEditor::SpinEdit() const { return dynamic_cast<TZolSpinEdit*>(control_.data()); }
QLineEdit* tZolGridEditor::MaskEdit() const { return qobject_cast<QLineEdit*>(control_.data()); }

// For the two text drop-down styles the items are read back from the combo box, so they are what
// CopyItems put there. Picture styles answer the borrowed list as it stands, and every other case
// answers an empty list.
QStringList tZolGridEditor::CurrentItems() const {
  if (style_ == esDropDown || style_ == esDropDownList) {
    QStringList items;
    if (const QComboBox* combo = ComboBox())
      for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
  if (IsPictureStyle() && itemsList_) return *itemsList_;
  return {};
}

void tZolGridEditor::SetImages(tZolImageList* images) {
  // The list is borrowed. Only an image combo box holds a copy of the pointer; cells read images_
  // each time they are painted.
  images_ = images;
  if (auto* combo = dynamic_cast<tZolImageComboBox*>(control_.data())) combo->SetImages(images);
  if (grid_) grid_->UpdateRowHeights();
  Repaint();
}

void tZolGridEditor::SetItemsList(const QStringList* items) {
  // The pointer is kept as given. A null or empty list leaves the combo's old items in place,
  // because CopyItems is skipped.
  itemsList_ = items;
  if (items && !items->isEmpty() && ComboBox()) CopyItems();
}

void tZolGridEditor::CopyItems() {
  QComboBox* combo = ComboBox();
  if (!combo || !itemsList_ || itemsList_->isEmpty()) return;
  // With settingValue_ set, the index and text signals fired by clear and addItems do not reach
  // ControlChanged as user edits. The rollback restores the earlier value, so nesting is harmless.
  QScopedValueRollback<bool> setting(settingValue_, true);
  combo->clear();
  combo->addItems(*itemsList_);
  // addItems makes the first item current in an empty combo. -1 leaves a select-only box showing
  // nothing until SetControlValue picks the cell's value.
  if (!combo->isEditable()) combo->setCurrentIndex(-1);
}

void tZolGridEditor::SetStyle(tZolEditorStyle style) {
  // CreateControl switches on style_, so the old control goes first and style_ is set before the
  // new one is built. Setting the same style again still rebuilds the control.
  DestroyControl();
  style_ = style;
  CreateControl();
  if (control_ && grid_) grid_->UpdateRowHeights();
  Repaint();
}

void tZolGridEditor::DestroyControl() {
  if (!control_) return;
  QWidget* old = control_;
  control_ = nullptr;
  // With the row at -1, ControlChanged and eventFilter return at once for any event still queued
  // for the old control.
  currentRow_ = currentCol_ = -1;
  disconnect(old, nullptr, this, nullptr);
  // OnChange is a plain callback, not a Qt connection, so the disconnect above does not reach it.
  if (auto* spin = dynamic_cast<TZolSpinEdit*>(old)) spin->OnChange = nullptr;
  // Focus is handed to the grid before hiding, because hiding the focused control would let Qt
  // pass focus on to some other widget.
  if (grid_ && (old->hasFocus() || old->isAncestorOf(QApplication::focusWidget()))) grid_->setFocus();
  old->hide();
  // Later: the control may be the one whose change handler is running right now.
  old->deleteLater();
}

void tZolGridEditor::CreateControl() {
  // Parented to the viewport, the control lies over the cells. Without a grid it has no parent.
  QWidget* parent = grid_ ? grid_->viewport() : nullptr;
  switch (style_) {
    case esMaskEdit: {
      auto* edit = new QLineEdit(parent);
      connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { ControlChanged(text, true); });
      control_ = edit;
      break;
    }
    case esDropDown:
    case esDropDownList: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(style_ == esDropDown);
      combo->setInsertPolicy(QComboBox::NoInsert);
      if (combo->isEditable()) combo->setCompleter(nullptr);  // the cell takes what is typed, not a guess
      control_ = combo;
      // CopyItems finds the combo through ComboBox(), so control_ must be set first. It runs
      // before the signals are connected, so filling the box reports nothing.
      CopyItems();
      if (combo->isEditable()) {
        // An editable box reports every keystroke. A select-only box reports the chosen item's
        // text when the index changes.
        connect(combo, &QComboBox::editTextChanged, this, [this](const QString& text) { ControlChanged(text, true); });
      } else {
        connect(combo, &QComboBox::currentIndexChanged, this,
                [this, combo] { ControlChanged(combo->currentText(), true); });
      }
      break;
    }
    case esSpinEdit: {
      auto* spin = new TZolSpinEdit(parent);
      spin->OnChange = [this](TZolSpinEdit& sender) {
        // Only valid text reaches the cell; text that is still being typed and is not yet valid
        // leaves the cell as it is.
        if (sender.IsValid()) ControlChanged(sender.Text(), true);
      };
      control_ = spin;
      break;
    }
    case esDropDownImageList: {
      auto* combo = new tZolImageComboBox(parent);
      combo->SetImages(images_);
      control_ = combo;
      CopyItems();
      connect(combo, &QComboBox::currentIndexChanged, this,
              [this, combo] { ControlChanged(combo->currentText(), false); });
      if (images_ && grid_) grid_->SetColWidths(column_, images_->Width());
      break;
    }
    // This style has no control: control_ stays null and the function returns below.
    case esImageList:
      if (images_ && grid_) grid_->SetColWidths(column_, images_->Width());
      break;
    case esNone:
      break;
  }
  if (!control_) return;
  // The control starts hidden. Filtering its present children as well lets keys typed into an
  // inner widget, such as the combo's line edit, reach eventFilter.
  control_->hide();
  control_->installEventFilter(this);
  for (QWidget* child : control_->findChildren<QWidget*>()) child->installEventFilter(this);
}

void tZolGridEditor::SetControlValue(const QString& value) {
  // The flag keeps each setter's change signal from being written back into the cell as an edit.
  // Each case dereferences its cast unchecked, so the control must match style_.
  QScopedValueRollback<bool> setting(settingValue_, true);
  switch (style_) {
    case esMaskEdit:
      MaskEdit()->setText(value);
      break;
    case esDropDown:
      // A text already shown is left alone rather than set again.
      if (ComboBox()->currentText() != value) ComboBox()->setEditText(value);
      break;
    case esDropDownList:
    case esDropDownImageList: {
      QComboBox* combo = ComboBox();
      // Clearing first means a value that no item matches leaves nothing chosen, not the previous
      // item. With items A, B and C, the value B selects index 1.
      combo->setCurrentIndex(-1);
      const String wanted = value.toStdU16String();
      for (int i = 0; i < combo->count(); ++i) {
        if (SameText(combo->itemText(i).toStdU16String(), wanted)) {
          combo->setCurrentIndex(i);
          break;
        }
      }
      break;
    }
    case esSpinEdit: {
      int32_t number = 0;
      // Text that is not a number, or is empty, sets 0: "12" gives 12 and "abc" gives 0.
      SpinEdit()->SetValue(TryStrToInt(value.toStdU16String(), number) ? number : 0);
      break;
    }
    case esNone:
    case esImageList:
      break;
  }
}

void tZolGridEditor::ControlChanged(const QString& text, bool fitWidth) {
  // Nothing is written while a value is being set, without a grid, or when no cell is being
  // edited.
  if (settingValue_ || !grid_ || currentRow_ < 0) return;
  // The grid and the cell are copied first, because a handler may destroy the control, which
  // resets currentRow_ and currentCol_.
  TZolGeneralGrid* grid = grid_;
  const int col = currentCol_;
  const int row = currentRow_;
  QScopedValueRollback<bool> reporting(reporting_, true);
  Guarded(grid, [&] {
    // Text equal to the cell's is neither written nor reported. Guarded shows any failure and
    // skips the remaining steps.
    if (text == grid->GetCellText(col, row)) return;
    grid->SetCellText(col, row, text);
    if (grid->OnCellEditChange) grid->OnCellEditChange(col, row, text);
    if (fitWidth) FitColumnWidth(col, text);
  });
}

void tZolGridEditor::FocusChanged(QWidget* old, QWidget* now) {
  // Hides the editor only when focus leaves the control for another widget of the same window.
  if (!grid_ || !control_ || control_->isHidden()) return;  // no grid: the control is going with it
  // The control's own children count as inside, so moving between a combo and its line edit is no
  // exit.
  const auto inside = [this](QWidget* w) { return w && (w == control_ || control_->isAncestorOf(w)); };
  if (!inside(old) || inside(now)) return;
  // Focus going to another window (a popup, a message box, another program) is no exit.
  if (!now || now->window() != control_->window()) return;
  HideEditor();
}

bool tZolGridEditor::eventFilter(QObject*, QEvent* event) {
  // Only plain key presses while a cell is being edited are looked at; keys with Ctrl or Alt go to
  // the control untouched.
  if (event->type() != QEvent::KeyPress || !grid_ || !control_ || currentRow_ < 0) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  switch (key->key()) {
    case Qt::Key_Escape:
      CancelEdit();
      return true;
    case Qt::Key_Tab:
      // The answer of StepFromControl decides whether Tab is swallowed; when it answers false, the
      // key goes on to the control.
      return grid_->StepFromControl(QAbstractItemView::MoveNext);
    case Qt::Key_Backtab:
      return grid_->StepFromControl(QAbstractItemView::MovePrevious);
    case Qt::Key_Up:
      // Only the mask edit steps rows with Up and Down; combo boxes and spin edits keep these keys
      // to change their own values.
      return style_ == esMaskEdit && grid_->StepFromControl(QAbstractItemView::MoveUp);
    case Qt::Key_Down:
      return style_ == esMaskEdit && grid_->StepFromControl(QAbstractItemView::MoveDown);
    default:
      return false;
  }
}
