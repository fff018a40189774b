// The conditions a rule of the second edition may set on the token's neighbours and line. The
// previous text token is known to the walk (tRunState::PreviousText); the next one is looked for
// only when a condition asks for it. Both are seen as the text is at that moment, with the line
// ends that earlier rules inserted.
#include "rules/RuleActions.h"
#include "rules/RuleTable.h"
#include "rules/UnitFile.h"

namespace {

constexpr size_t kNone = SIZE_MAX;

class tNeighbours {
 public:
  tNeighbours(const tSplitList& tokens, const tRunState& state, tNeighbourCache& known)
      : tokens_(tokens), index_(state.Index), previous_(state.PreviousText), known_(known) {
    if (known_.Index != index_ || known_.Previous != previous_ || known_.Count != tokens_.Count()) {
      known_ = tNeighbourCache();
      known_.Index = index_;
      known_.Previous = previous_;
      known_.Count = tokens_.Count();
    }
  }

  size_t Previous() const { return previous_; }
  size_t Next() {
    if (!known_.NextKnown) {
      known_.NextKnown = true;
      size_t next = kNone;
      for (size_t i = index_ + 1; i < tokens_.Count() && next == kNone; ++i)
        if (IsTextTokenType(tokens_.Expression(i).ExpressionType())) next = i;
      known_.Next = next;
    }
    return known_.Next;
  }

  /// Whether the neighbour stands on the token's line: no line end, and no comment over several
  /// lines, between them. False when there is no neighbour.
  bool PreviousOnLine() {
    if (known_.PreviousOnLine < 0)
      known_.PreviousOnLine = previous_ != kNone && NoLineEndBetween(previous_, index_);
    return known_.PreviousOnLine != 0;
  }
  bool NextOnLine() {
    if (known_.NextOnLine < 0) known_.NextOnLine = Next() != kNone && NoLineEndBetween(index_, Next());
    return known_.NextOnLine != 0;
  }

  bool TypeHolds(size_t neighbour, int wanted) const {
    return wanted == et_None || (neighbour != kNone && tokens_.Expression(neighbour).ExpressionType() == wanted);
  }
  bool ValueHolds(size_t neighbour, const tPatternList& values) const {
    if (values.Empty()) return true;
    if (neighbour == kNone) return values.HoldsForNone();
    return values.Holds(tokens_.GetText(tokens_.Expression(neighbour)));
  }

 private:
  bool NoLineEndBetween(size_t from, size_t to) const {
    for (size_t i = from + 1; i < to; ++i) {
      const tExpression& t = tokens_.Expression(i);
      if (IsNewLineClass(t.TokenClass())) return false;
      if (IsMultiLineCommentClass(t.TokenClass()) && tokens_.CommentLines(t).size() > 1) return false;
    }
    return true;
  }

  const tSplitList& tokens_;
  size_t index_;
  size_t previous_;
  tNeighbourCache& known_;
};

bool LinePositionHolds(int position, tNeighbours& n) {
  switch (position) {
    case lp_Any: return true;
    case lp_First: return !n.PreviousOnLine();
    case lp_Not_First: return n.PreviousOnLine();
    case lp_Last: return !n.NextOnLine();
    case lp_Not_Last: return n.NextOnLine();
    default: return false;  // a text that names no position
  }
}

bool SameLineHolds(int sameLine, tNeighbours& n) {
  switch (sameLine) {
    case sl_Any: return true;
    case sl_Previous: return n.PreviousOnLine();
    case sl_Next: return n.NextOnLine();
    case sl_Both: return n.PreviousOnLine() && n.NextOnLine();
    case sl_Not_Previous: return !n.PreviousOnLine();
    case sl_Not_Next: return !n.NextOnLine();
    default: return false;
  }
}

}  // namespace

bool ConditionsHold(const tTableRule& rule, const tSplitList& tokens, const tRunState& state) {
  tNeighbourCache known;
  return ConditionsHold(rule, tokens, state, known);
}

bool ConditionsHold(const tTableRule& rule, const tSplitList& tokens, const tRunState& state,
                    tNeighbourCache& known) {
  tNeighbours n(tokens, state, known);
  if (!n.TypeHolds(n.Previous(), rule.PreviousTypeWanted())) return false;
  if (!n.ValueHolds(n.Previous(), rule.PreviousValues())) return false;
  if (rule.NextTypeWanted() != et_None && !n.TypeHolds(n.Next(), rule.NextTypeWanted())) return false;
  if (!rule.NextValues().Empty() && !n.ValueHolds(n.Next(), rule.NextValues())) return false;
  return LinePositionHolds(rule.GetLinePosition(), n) && SameLineHolds(rule.GetSameLine(), n);
}
