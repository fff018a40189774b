// The rule actions. The layout actions are thin calls of the token list's layout operations;
// the section actions move the section stack and put the indent they come back to in front of
// the token.
#include "rules/RuleActions.h"

#include <algorithm>

#include "platform/Error.h"
#include "rules/RuleTable.h"
#include "rules/UnitFile.h"

namespace {

/// What one action needs.
struct tAction {
  const tTableRule& rule;
  const tTableSection& section;
  tSplitList& tokens;
  tTableSectionStack& sections;
  tRunState& state;

  int Parm() const { return rule.GetParm(); }
  /// The indent the indent actions make, in columns: parm times the unit indent, plus base;
  /// kept within the layout limit, so that it can neither overflow nor turn into a marker that
  /// the layout refuses without saying why.
  int32_t Indent(int64_t base = 0) const {
    const int64_t columns = base + int64_t{Parm()} * section.EffectiveUnitIndent();
    if (columns > tSplitList::kLayoutLimit || columns < -tSplitList::kLayoutLimit)
      throw TalvexError(u"the indent reached " + IntToStr(columns) + u" columns, beyond the limit of " +
                        IntToStr(tSplitList::kLayoutLimit));
    return static_cast<int32_t>(columns);
  }

  /// Runs a "before" operation in front of the token, or, with "Before Comments", in front of
  /// the comments on lines of their own that lead up to it; the token's index follows.
  template <class Operation>
  void Before(Operation operation) {
    size_t& p = state.Index;
    if (!rule.GetBeforeComments()) {
      operation(p);
      return;
    }
    size_t at = tokens.LeadingCommentsStart(p);
    const size_t was = at;
    operation(at);
    p += at - was;
  }

  void IndentBefore() {
    Before([&](size_t& at) { tokens.IndentBefore(at, state.Indent); });
  }

  /// The section actions that may find nothing to do: the indent they come back to, if any.
  bool Returned(std::optional<int> indent) {
    if (!indent) return false;
    state.Indent = *indent;
    IndentBefore();
    return true;
  }
};

// The first edition's actions, as they always were.
bool FirstEdition(tAction& a, int action) {
  size_t& p = a.state.Index;
  tSplitList& tokens = a.tokens;
  switch (action) {
    case ra_None: return false;
    case ra_Space_Before: tokens.SpaceBefore(p, a.Parm()); return false;
    case ra_Space_After: tokens.SpaceAfter(p, a.Parm()); return false;
    case ra_Line_Before: tokens.LineBefore(p, a.Parm()); return false;
    case ra_Line_After: tokens.LineAfter(p, a.Parm()); return false;
    case ra_Change_Indent_Before:
      a.state.Indent = a.Indent(a.state.Indent);
      a.IndentBefore();
      return false;
    case ra_Change_Indent_After:
      a.state.Indent = a.Indent(a.state.Indent);
      tokens.IndentAfter(p, a.state.Indent);
      return false;
    case ra_New_Indent_Before:
      a.state.Indent = a.Indent();
      a.Before([&](size_t& at) { tokens.NewIndentBefore(at, a.state.Indent); });
      return false;
    case ra_New_Indent_After:
      a.state.Indent = a.Indent();
      tokens.NewIndentAfter(p, a.state.Indent);
      return false;
    case ra_Tabstop_Before: a.Before([&](size_t& at) { tokens.TabStopBefore(at, a.Parm()); }); return false;
    case ra_Tabstop_After: tokens.TabStopAfter(p, a.Parm()); return false;
    case ra_Change_Section:
      a.state.Indent = a.sections.ChangeSection(a.rule.Target());
      a.IndentBefore();
      return true;
    case ra_Enter_Subsection: a.sections.EnterSubsection(a.rule.Target(), a.state.Indent); return true;
    case ra_Change_Subsection:
      a.state.Indent = a.sections.ChangeSubsection(a.rule.Target());
      a.IndentBefore();
      return true;
    case ra_Exit_Subsection: {
      const int levels = std::max(a.Parm(), 1);
      for (int i = 0; i < levels; ++i) a.state.Indent = a.sections.ExitSubsection();
      a.IndentBefore();
      return true;
    }
    default: throw TalvexError(u"unhandled action");
  }
}

tSplitList::tCase CaseOf(int parm) {
  switch (parm) {
    case 1: return tSplitList::tCase::Written;
    case 2: return tSplitList::tCase::Upper;
    case 3: return tSplitList::tCase::Lower;
    default: return tSplitList::tCase::List;
  }
}

bool SecondEdition(tAction& a, int action) {
  size_t& p = a.state.Index;
  tSplitList& tokens = a.tokens;
  switch (action) {
    case ra_Exit_While_Section: return a.Returned(a.sections.ExitWhile(a.rule.Target()));
    case ra_Exit_Through_Section: return a.Returned(a.sections.ExitThrough(a.rule.Target()));
    case ra_Save_Sections: a.sections.SaveCopy(a.state.Indent); return false;
    case ra_Restore_Sections: return a.Returned(a.sections.RestoreCopy());
    case ra_Drop_Sections: a.sections.DropCopy(); return false;
    case ra_Align_After: tokens.AlignAfter(p, a.Parm()); return false;
    case ra_Align_End_Before: a.Before([&](size_t& at) { tokens.AlignEndBefore(at); }); return false;
    case ra_Join_Before: tokens.JoinBefore(p, a.Parm()); return false;
    case ra_Max_Blank_Lines: tokens.MaxBlankLines(p, a.Parm()); return false;
    case ra_Break_Before: tokens.BreakBefore(p, a.Parm()); return false;
    case ra_Case: {
      const int parm = a.Parm();
      if (parm < 0 || parm > 3) return false;
      if (tokens.SetCase(p, CaseOf(parm), tokens.Text(a.state.Written))) a.state.Cased = true;
      return false;
    }
    default: throw TalvexError(u"unhandled action");
  }
}

}  // namespace

bool Act(const tTableRule& rule, const tTableSection& section, tSplitList& tokens, tTableSectionStack& sections,
         tRunState& state) {
  tAction a{rule, section, tokens, sections, state};
  const int action = rule.GetAction() & kRuleOrdinalMask;
  return action < ra_Exit_While_Section ? FirstEdition(a, action) : SecondEdition(a, action);
}
