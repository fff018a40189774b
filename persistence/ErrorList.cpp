/*
 * Appends error records to a list only when one is given; a null list is ignored.
 */
#include "persistence/ErrorList.h"

void AddError(tErrorList* list, int lineIndex, int columnIndex, const String& message) {
  if (list) list->push_back(tError{lineIndex, columnIndex, message});
}

void AddLineError(tErrorList* list, int lineIndex, const String& message) { AddError(list, lineIndex, 0, message); }
