// RuleExplanations: what every action, every token type, "Stop" and "Unit Indent" mean, in plain
// words with a small example of Pascal before and after, from one table. The Rules page's
// tooltips and the Test page's list of rules show these texts.
#pragma once

#include <QString>

/// The kinds of things explained.
enum class tExplained { Action, Type, Stop, UnitIndent, IncludeSection, ThenSection };

/// A tooltip (rich text): the thing's name, what it does and its example; empty for an ordinal
/// that the table does not hold. Stop and Unit Indent take no ordinal.
QString Explanation(tExplained kind, int ordinal = 0);

/// The same for an action named by its identifier ("ra_Space_Before").
QString ActionExplanation(const QString& identifier);
