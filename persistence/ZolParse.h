// The line parser of the property file format: splits one line into name, index, operator,
// value and comment. The format itself is described in docs/rule-file-format.md.
//
//   "  Rule Value = begin // first"  ->  name "Rule Value", value "begin", comment "first"
//   "    Object Item( 0 )"           ->  name "Object Item", index "0", no operator
//
// Blanks, for the parser, are exactly the characters 7, 10, 13 and 32; a tab is an ordinary
// character. The first "//" of a line starts its comment, wherever it stands.
#pragma once

#include "platform/Strings.h"

/// Operator codes answered by ScanLine. zo_Plus to zo_Divide are never recognised in a line;
/// they exist for OperatorText only.
enum tZolOperator : int {
  zo_None = 0,        // the line has no operator
  zo_Equal = 1,       // "="
  zo_Unbalanced = 2,  // brackets that do not balance: a syntax error, not an operator
  zo_Greater = 3,     // ">"
  zo_Less = 4,        // "<"
  zo_GreaterEqual = 5,  // ">=" and "=>"
  zo_LessEqual = 6,   // "<=" and "=<"
  zo_NotEqual = 7,    // "<>" and "><"
  zo_Plus = 8,
  zo_Minus = 9,
  zo_Times = 10,
  zo_Divide = 11,
};

/// The parts of one line.
struct tParsedLine {
  String Name;     // text before the first "(", operator or "//", trimmed of blanks
  String Index;    // text inside the first brackets, trimmed of blanks; empty without brackets
  String Value;    // text after the operator up to "//", trimmed of blanks
  String Comment;  // text after the first "//", less one blank right after it
  bool Unclosed = false;  // the line ended (or its comment began) inside the index's brackets
};

/// The text ParseLine puts between name and value when it folds a comparison into the name
/// (" = ", " > ", ...). Throws TalvexError "Error - Unbalanced Braces" for zo_Unbalanced; an
/// unknown code answers an empty text.
String OperatorText(int code);

/// Splits line into its parts and answers the operator code (a tZolOperator).
int ScanLine(StringView line, tParsedLine& parts);

/// ScanLine, then a comparison ("a > b") is folded into the name of a name-only line. False
/// means a syntax error: unbalanced brackets, or a comparison after an index.
bool ParseLine(StringView line, tParsedLine& parts);
