// RuleActions: what each rule action does, for the apply-rules driver (UnitApplyRules.cpp), and
// the state of the driver's walk that the actions read and move. Each action is a small function
// over the run's token list and section stack; Act picks one by the rule's action.
// Implemented in RuleActions.cpp (the actions) and RuleConditions.cpp (ConditionsHold).
#pragma once

#include <cstddef>
#include <cstdint>

#include "tokenizer/UnitSplitString.h"

class tTableRule;
class tTableSection;
class tRuleTable;
template <class SectionsT, class SectionT>
class tBasicSectionStack;
/// The section stack of a run over a rule table.
using tTableSectionStack = tBasicSectionStack<tRuleTable, tTableSection>;

/// The state of the walk, carried from token to token.
struct tRunState {
  size_t Index = 0;             ///< the token being processed; "before" actions advance it
  int32_t Indent = 0;           ///< the running indent in columns
  bool Stop = false;            ///< a rule has ended the token's processing in this dispatch
  bool Again = false;           ///< ... and asked for the token to be dispatched again
  bool Cased = false;           ///< an ra_Case rule has cased the token
  size_t PreviousText = SIZE_MAX;  ///< the nearest text token before Index; SIZE_MAX: none
  tExpression Written;          ///< the token as the source has it, before any capitalisation
};

/// Carries out the rule's action on the token at state.Index. Answers whether the section stack
/// changed (what "Dispatch Again" waits for). Throws "unhandled action" for an action that names
/// none.
bool Act(const tTableRule& rule, const tTableSection& section, tSplitList& tokens, tTableSectionStack& sections,
         tRunState& state);

/// Whether a token of this type is a text token: what the neighbour conditions see.
constexpr bool IsTextTokenType(int type) {
  return (type >= et_Quoted_String && type <= et_Maths_Symbol) || type == et_Other;
}

/// Whether the conditions of a rule that has some (HasConditions) hold for the token at
/// state.Index. The next text token is looked for only when a condition asks for it.
bool ConditionsHold(const tTableRule& rule, const tSplitList& tokens, const tRunState& state);

/// What the neighbour conditions have found out about the token at hand (its next text token and
/// whether its neighbours stand on its line), kept from one rule to the next. It holds only while
/// the token list stays as it is: the walk forgets it whenever a rule acts.
struct tNeighbourCache {
  size_t Index = SIZE_MAX;     ///< the token the rest is about; SIZE_MAX: nothing known
  size_t Previous = SIZE_MAX;  ///< the previous text token it was found with
  size_t Count = 0;            ///< the list's length then
  size_t Next = SIZE_MAX;
  bool NextKnown = false;
  int8_t PreviousOnLine = -1;  ///< -1: not known yet
  int8_t NextOnLine = -1;
  void Forget() { Index = SIZE_MAX; }
};
/// ConditionsHold, reusing and adding to what `known` holds about the token.
bool ConditionsHold(const tTableRule& rule, const tSplitList& tokens, const tRunState& state,
                    tNeighbourCache& known);
