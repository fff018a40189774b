// Problems found while reading a property file: one record per problem, with the 0-based line
// index the reader reports and a fixed message text. A reader appends to a list only when its
// caller attached one; the helpers accept a missing list and then do nothing.
#pragma once

#include <utility>
#include <vector>

#include "platform/Error.h"
#include "platform/Strings.h"

struct tError {
  int LineIndex = 0;    ///< from 0
  int ColumnIndex = 0;  ///< from 0; 0 also for the whole line
  String Message;
};

/// An owning list of error records, in the order they were found.
using tErrorList = std::vector<tError>;

/// Appends a record to list (when there is a list).
void AddError(tErrorList* list, int lineIndex, int columnIndex, const String& message);
/// Appends a record for a whole line: column 0.
void AddLineError(tErrorList* list, int lineIndex, const String& message);

/// A problem that ends a load at once (a "Max" that is no integer, blocks nested too deep),
/// thrown with the 0-based index of the line at fault.
class tZolReadError : public TalvexError {
 public:
  tZolReadError(int lineIndex, String message) : TalvexError(std::move(message)), lineIndex_(lineIndex) {}
  int LineIndex() const { return lineIndex_; }

 private:
  int lineIndex_;
};
