#include "app/LineDiff.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>

namespace {

using tPos = std::ptrdiff_t;

// Below this the search always finds the shortest script: a few hundred steps cost nothing,
// and they keep the diffs of ordinary edits exact.
constexpr tPos kLeastCostLimit = 256;

// Numbers lines so that equal lines get equal numbers: an open-addressing table, since a table
// of one allocation per line costs more than the whole search on a file with few changes.
class tLineNumbering {
 public:
  explicit tLineNumbering(size_t lines) {
    size_t capacity = 16;
    while (capacity < 2 * lines) capacity *= 2;
    slots_.assign(capacity, -1);
  }

  int Number(std::string_view line) {
    const size_t hash = std::hash<std::string_view>{}(line);
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const int number = slots_[slot];
      if (number < 0) {
        slots_[slot] = static_cast<int>(lines_.size());
        lines_.push_back({hash, line});
        return slots_[slot];
      }
      if (lines_[number].Hash == hash && lines_[number].Text == line) return number;
    }
  }

  std::vector<int> Numbers(const std::vector<std::string_view>& lines) {
    std::vector<int> numbers;
    numbers.reserve(lines.size());
    for (std::string_view line : lines) numbers.push_back(Number(line));
    return numbers;
  }

  size_t Count() const { return lines_.size(); }

 private:
  struct tNumbered {
    size_t Hash;
    std::string_view Text;
  };
  std::vector<int> slots_;        // a number, or -1 for a free slot
  std::vector<tNumbered> lines_;  // by number: the first line that got it
};

// The lines one side keeps for the search, as numbers that are equal where the lines are, with
// their positions in the whole text.
struct tSearchLines {
  std::vector<int> Numbers;
  std::vector<tPos> Positions;
};

// A line with no equal on the other side can only be changed; leaving such lines out of the
// search keeps a file whose every line changed from costing the search anything.
void KeepSharedLines(const std::vector<int>& numbers, const std::vector<int>& otherCounts,
                     std::vector<bool>& changed, tSearchLines& kept) {
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (otherCounts[numbers[i]] == 0) {
      changed[i] = true;
    } else {
      kept.Numbers.push_back(numbers[i]);
      kept.Positions.push_back(static_cast<tPos>(i));
    }
  }
}

// The search proper (GNU diff's compareseq and diag, without recursion): splits the two
// sequences at a point of a shortest path, found by searching from both ends at once, until every
// part is only insertions or only deletions.
class tMyersSearch {
 public:
  tMyersSearch(const std::vector<int>& x, const std::vector<int>& y, tPos costLimit)
      : x_(x), y_(y), costLimit_(costLimit) {
    const size_t diagonals = x.size() + y.size() + 3;
    forward_.resize(diagonals);
    backward_.resize(diagonals);
    diagonalOffset_ = static_cast<tPos>(y.size()) + 1;
    XChanged.resize(x.size());
    YChanged.resize(y.size());
  }

  void Run() {
    std::vector<tPart> parts{{0, Size(x_), 0, Size(y_), false}};
    while (!parts.empty()) {
      tPart part = parts.back();
      parts.pop_back();
      while (part.XOff < part.XLim && part.YOff < part.YLim && x_[part.XOff] == y_[part.YOff]) {
        ++part.XOff;
        ++part.YOff;
      }
      while (part.XOff < part.XLim && part.YOff < part.YLim && x_[part.XLim - 1] == y_[part.YLim - 1]) {
        --part.XLim;
        --part.YLim;
      }
      if (part.XOff == part.XLim || part.YOff == part.YLim) {
        for (tPos i = part.XOff; i < part.XLim; ++i) XChanged[i] = true;
        for (tPos i = part.YOff; i < part.YLim; ++i) YChanged[i] = true;
        continue;
      }
      const tSplit split = Split(part);
      parts.push_back({part.XOff, split.X, part.YOff, split.Y, split.LowMinimal});
      parts.push_back({split.X, part.XLim, split.Y, part.YLim, split.HighMinimal});
    }
  }

  std::vector<bool> XChanged;
  std::vector<bool> YChanged;

 private:
  struct tPart {
    tPos XOff, XLim, YOff, YLim;
    bool Minimal;  // a part whose cost is known to be small: never cut short
  };
  struct tSplit {
    tPos X, Y;
    bool LowMinimal, HighMinimal;
  };

  static tPos Size(const std::vector<int>& v) { return static_cast<tPos>(v.size()); }
  tPos& Forward(tPos diagonal) { return forward_[diagonal + diagonalOffset_]; }
  tPos& Backward(tPos diagonal) { return backward_[diagonal + diagonalOffset_]; }

  // A point on a shortest path through the part (Myers' middle snake), or past the cost limit
  // the furthest point either search has reached. Diagonal d holds the points with x - y = d;
  // Forward(d) and Backward(d) are the furthest x each search has reached on it.
  tSplit Split(const tPart& p) {
    const tPos dmin = p.XOff - p.YLim, dmax = p.XLim - p.YOff;
    const tPos fmid = p.XOff - p.YOff, bmid = p.XLim - p.YLim;
    tPos fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
    const bool odd = ((fmid - bmid) & 1) != 0;
    Forward(fmid) = p.XOff;
    Backward(bmid) = p.XLim;
    for (tPos cost = 1;; ++cost) {
      if (fmin > dmin)
        Forward(--fmin - 1) = -1;
      else
        ++fmin;
      if (fmax < dmax)
        Forward(++fmax + 1) = -1;
      else
        --fmax;
      for (tPos d = fmax; d >= fmin; d -= 2) {
        const tPos low = Forward(d - 1), high = Forward(d + 1);
        tPos x = low >= high ? low + 1 : high;
        tPos y = x - d;
        while (x < p.XLim && y < p.YLim && x_[x] == y_[y]) ++x, ++y;
        Forward(d) = x;
        if (odd && bmin <= d && d <= bmax && Backward(d) <= x) return {x, y, true, true};
      }
      if (bmin > dmin)
        Backward(--bmin - 1) = std::numeric_limits<tPos>::max();
      else
        ++bmin;
      if (bmax < dmax)
        Backward(++bmax + 1) = std::numeric_limits<tPos>::max();
      else
        --bmax;
      for (tPos d = bmax; d >= bmin; d -= 2) {
        const tPos low = Backward(d - 1), high = Backward(d + 1);
        tPos x = low < high ? low : high - 1;
        tPos y = x - d;
        while (x > p.XOff && y > p.YOff && x_[x - 1] == y_[y - 1]) --x, --y;
        Backward(d) = x;
        if (!odd && fmin <= d && d <= fmax && x <= Forward(d)) return {x, y, true, true};
      }
      if (!p.Minimal && cost >= costLimit_) return FurthestReach(p, fmin, fmax, bmin, bmax);
    }
  }

  // The search has become too costly: split where one of the two searches got furthest. The
  // side that search has covered is known to be cheap, so it is searched to the end later.
  tSplit FurthestReach(const tPart& p, tPos fmin, tPos fmax, tPos bmin, tPos bmax) {
    tPos forwardSum = -1, forwardX = 0;
    for (tPos d = fmax; d >= fmin; d -= 2) {
      tPos x = std::min(Forward(d), p.XLim), y = x - d;
      if (y > p.YLim) {
        x = p.YLim + d;
        y = p.YLim;
      }
      if (x + y > forwardSum) {
        forwardSum = x + y;
        forwardX = x;
      }
    }
    tPos backwardSum = std::numeric_limits<tPos>::max(), backwardX = 0;
    for (tPos d = bmax; d >= bmin; d -= 2) {
      tPos x = std::max(Backward(d), p.XOff), y = x - d;
      if (y < p.YOff) {
        x = p.YOff + d;
        y = p.YOff;
      }
      if (x + y < backwardSum) {
        backwardSum = x + y;
        backwardX = x;
      }
    }
    if ((p.XLim + p.YLim) - backwardSum < forwardSum - (p.XOff + p.YOff))
      return {forwardX, forwardSum - forwardX, true, false};
    return {backwardX, backwardSum - backwardX, false, true};
  }

  const std::vector<int>& x_;
  const std::vector<int>& y_;
  const tPos costLimit_;
  std::vector<tPos> forward_, backward_;
  tPos diagonalOffset_ = 0;
};

}  // namespace

tLineChanges DiffLines(const std::vector<std::string_view>& oldLines,
                       const std::vector<std::string_view>& newLines, int costLimit) {
  tLineNumbering numbering(oldLines.size() + newLines.size());
  const std::vector<int> oldNumbers = numbering.Numbers(oldLines);
  const std::vector<int> newNumbers = numbering.Numbers(newLines);
  std::vector<int> oldCounts(numbering.Count()), newCounts(numbering.Count());
  for (int n : oldNumbers) ++oldCounts[n];
  for (int n : newNumbers) ++newCounts[n];

  tLineChanges changes{std::vector<bool>(oldLines.size()), std::vector<bool>(newLines.size())};
  tSearchLines oldKept, newKept;
  KeepSharedLines(oldNumbers, newCounts, changes.OldChanged, oldKept);
  KeepSharedLines(newNumbers, oldCounts, changes.NewChanged, newKept);

  const double size = static_cast<double>(oldKept.Numbers.size() + newKept.Numbers.size());
  const tPos limit =
      costLimit > 0 ? costLimit : std::max(kLeastCostLimit, static_cast<tPos>(std::sqrt(size)));
  tMyersSearch search(oldKept.Numbers, newKept.Numbers, limit);
  search.Run();
  for (size_t i = 0; i < oldKept.Positions.size(); ++i)
    if (search.XChanged[i]) changes.OldChanged[oldKept.Positions[i]] = true;
  for (size_t i = 0; i < newKept.Positions.size(); ++i)
    if (search.YChanged[i]) changes.NewChanged[newKept.Positions[i]] = true;
  return changes;
}
