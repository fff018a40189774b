#include "persistence/ErrorList.h"

void AddError(tErrorList* list, int line, int column, const String& message) {
  if (list) list->push_back(tError{line, column, message});
}

void AddLineError(tErrorList* list, int line, const String& message) { AddError(list, line, 0, message); }
