/*
 * Each setter keeps its state here first, so it holds with no control linked, then passes it to
 * Items().
 */
#include "persistence/SelectableEdit.h"

void tSelectableEdit::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (auto* list = Items()) list->SetEnabled(enabled);
}

void tSelectableEdit::SetItemIndex(int index) {
  itemIndex_ = index;
  if (auto* list = Items()) list->SetItemIndex(index);
}

void tSelectableEdit::SetVisible(bool visible) {
  visible_ = visible;
  if (auto* list = Items()) list->SetVisible(visible);
}

// The index is only stored, not sent to the list control, before OnChange runs.
void tSelectableEdit::Choose(int index) {
  itemIndex_ = index;
  if (OnChange) OnChange();
}
