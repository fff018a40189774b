// The edit script between two sequences of lines, for the unified diffs of --diff: which lines of
// the old text are deleted and which of the new text inserted, so that what remains is common.
// Myers' O(ND) algorithm in linear space, as GNU diff runs it, after setting aside the lines
// that have no equal on the other side. A formatter often changes every line of a file, so the
// search gives up looking for the shortest script past a cost that grows with the square root
// of the texts' size and takes a near one instead, which keeps such a file's cost near linear
// where the plain algorithm's is quadratic.
#pragma once

#include <string_view>
#include <vector>

struct tLineChanges {
  std::vector<bool> OldChanged;  ///< per old line: deleted
  std::vector<bool> NewChanged;  ///< per new line: inserted
};

/// The changes from oldLines to newLines. costLimit is the edit cost past which a search takes
/// the best split found so far; 0 chooses one from the texts' size (tests pass small ones).
tLineChanges DiffLines(const std::vector<std::string_view>& oldLines,
                       const std::vector<std::string_view>& newLines, int costLimit = 0);
