/*
 * Builds rich-text explanations of the rule actions, the token types and the other rule columns.
 * All of them come from one constant table, in which each row is keyed by a kind and an ordinal
 * and holds a name, a meaning and an optional before-and-after example. Explanation finds a row
 * and renders it as HTML with the table text escaped. ActionExplanation first turns an action
 * identifier into an index through the engine's list of action names and then calls Explanation.
 * No state is kept between calls.
 */
#include "editor/RuleExplanations.h"

#include <iterator>

#include "rules/UnitFile.h"

namespace {

struct tEntry {
  // Which group the row belongs to; lookups match it together with Ordinal, so the same number may
  // occur once in each group.
  tExplained Kind;
  // For actions and token types the ra_ or et_ value; 0 for the other columns, which have one row
  // each.
  int Ordinal;
  const char* Name;
  const char* Meaning;
  const char* Before;  // a small piece of Pascal, "\n" between lines
  // When Before and After are both empty the row has no example; for token types After names the
  // part matched, not a rewritten text.
  const char* After;
};

// The one table. Examples show a rule's effect alone, with the other rules silent.
constexpr tEntry kTable[] = {
    // Actions, in ordinal order.
    {tExplained::Action, ra_None, "None", "Does nothing to the token; with Stop set it keeps later rules of the section from acting on it.", "a:=b", "a:=b"},
    {tExplained::Action, ra_Space_Before, "Space Before", "Sets the blanks just before the token to Parm spaces (0 joins it to the token before).", "a:=b", "a :=b   (:= with Parm 1)"},
    {tExplained::Action, ra_Space_After, "Space After", "Sets the blanks just after the token to Parm spaces.", "a:=b", "a:= b   (:= with Parm 1)"},
    {tExplained::Action, ra_Line_Before, "Line Before", "Makes sure Parm line ends stand before the token; line ends already there count.", "x; begin", "x;\nbegin   (begin with Parm 1)"},
    {tExplained::Action, ra_Line_After, "Line After", "Makes sure Parm line ends follow the token before the next word; comments stay on its line.", "a; b;", "a;\nb;   (; with Parm 1)"},
    {tExplained::Action, ra_Change_Indent_Before, "Change Indent Before", "Adds Parm units (the section's Unit Indent) to the indent, from the token's own line on; a negative Parm takes units away.", "begin\nx;\nend", "begin\n  x;\nend   (end with Parm -1)"},
    {tExplained::Action, ra_Change_Indent_After, "Change Indent After", "Adds Parm units to the indent for the lines after the token.", "begin\nx;", "begin\n  x;   (begin with Parm 1)"},
    {tExplained::Action, ra_New_Indent_Before, "New Indent Before", "Sets the indent to Parm units, from the token's own line on.", "    uses", "uses   (uses with Parm 0)"},
    {tExplained::Action, ra_New_Indent_After, "New Indent After", "Sets the indent to Parm units for the lines after the token.", "var\nx: Integer;", "var\n  x: Integer;   (var with Parm 1)"},
    {tExplained::Action, ra_Tabstop_Before, "Tabstop Before", "Moves the token to column 8 x Parm (0 or -1: no indent on the next line start).", "x: Integer;", "x:      Integer;   (Integer with Parm 1)"},
    {tExplained::Action, ra_Tabstop_After, "Tabstop After", "Moves the next token to column 8 x Parm.", "x: Integer;", "x:      Integer;   (: with Parm 1)"},
    {tExplained::Action, ra_Change_Section, "Change Section", "From this token on, the rules of the section in Parm act, as well as the global ones; the sections entered before are left.", "case x of", "case x of   (its own rules from here)"},
    {tExplained::Action, ra_Enter_Subsection, "Enter Subsection", "Enters the section in Parm on top of the current one, keeping the indent to go back to.", "record", "record   (the record section's rules from here)"},
    {tExplained::Action, ra_Change_Subsection, "Change Subsection", "Replaces the innermost section entered by the one in Parm, going back to its indent.", "private", "private   (another subsection, same depth)"},
    {tExplained::Action, ra_Exit_Subsection, "Exit Subsection", "Leaves Parm sections entered (at least one) and goes back to the indent they saved.", "end;", "end;   (back to the section before record)"},
    {tExplained::Action, ra_Exit_While_Section, "Exit While Section", "Leaves the sections entered for as long as the innermost one is the section in Parm.", "end;", "end;   (every nested if section left)"},
    {tExplained::Action, ra_Exit_Through_Section, "Exit Through Section", "Leaves the sections entered up to and including the nearest one that is the section in Parm.", "end;", "end;   (back to before the class section)"},
    {tExplained::Action, ra_Save_Sections, "Save Sections", "Keeps a copy of the sections entered and of the indent, for Restore Sections to go back to.", "{$IFDEF X}", "{$IFDEF X}   (the sections as they are now, kept)"},
    {tExplained::Action, ra_Restore_Sections, "Restore Sections", "Goes back to the sections and the indent that Save Sections kept last.", "{$ELSE}", "{$ELSE}   (the sections as they were at {$IFDEF})"},
    {tExplained::Action, ra_Drop_Sections, "Drop Sections", "Forgets the copy that Save Sections kept last.", "{$ENDIF}", "{$ENDIF}   (the copy forgotten)"},
    {tExplained::Action, ra_Align_After, "Align After", "Later lines start at the column just after the token, plus Parm, until Align End Before.", "f(a,\nb);", "f(a,\n  b);   (( with Parm 0)"},
    {tExplained::Action, ra_Align_End_Before, "Align End Before", "Ends the alignment that Align After began last.", "f(a,\n  b);\nx;", "f(a,\n  b);\nx;   () ends it)"},
    {tExplained::Action, ra_Join_Before, "Join Before", "Brings the token up onto the line of the text token before it, Parm spaces after it.", "end\nelse", "end else   (else with Parm 1)"},
    {tExplained::Action, ra_Max_Blank_Lines, "Max Blank Lines", "On a line end: at most Parm blank lines follow it.", "a;\n\n\n\nb;", "a;\n\nb;   (Parm 1)"},
    {tExplained::Action, ra_Break_Before, "Break Before", "As Line Before, but a comment at the end of the line before stays there.", "x; // note begin", "x; // note\nbegin"},
    {tExplained::Action, ra_Case, "Case", "Sets the token's case: Parm 0 as the capitalisation list has it, 1 as written, 2 upper case, 3 lower case.", "Begin", "BEGIN   (Parm 2)"},
    // Token types, in ordinal order.
    {tExplained::Type, et_None, "None", "Matches nothing that the source holds: a rule of this type never acts.", "", ""},
    {tExplained::Type, et_NewLine, "NewLine", "A line end of the source.", "a;\nb;", "the end of line 1"},
    {tExplained::Type, et_Whitespace, "Whitespace", "Blanks and tabs of the source between two tokens.", "a  :=", "the two blanks"},
    {tExplained::Type, et_Quoted_String, "Quoted String", "A string in quotes, with its #13-style parts.", "s := 'abc'#13;", "'abc'#13"},
    {tExplained::Type, et_Open_Bracket, "Open Bracket", "( or [.", "f(a[1])", "( and ["},
    {tExplained::Type, et_Close_Bracket, "Close Bracket", ") or ].", "f(a[1])", "] and )"},
    {tExplained::Type, et_Name_Or_Label, "Name Or Label", "A word or a number: keywords, names, labels, 12, 1.5.", "begin x := 12", "begin, x and 12"},
    {tExplained::Type, et_Maths_Symbol, "Maths Symbol", ":= = <= >= <> + - * / ^ and the like.", "a:=b+1", ":= and +"},
    {tExplained::Type, et_Line_Comment, "Line Comment", "// to the end of the line.", "x; // note", "// note"},
    {tExplained::Type, et_Multiline_Comment, "Multiline Comment", "{ ... } or (* ... *) that is no pragma; the rule value is matched against its first line.", "{ note }", "{ note }"},
    {tExplained::Type, et_Pragma, "Pragma", "A compiler directive: {$ ... } or (*$ ... *).", "{$IFDEF X}", "{$IFDEF X}"},
    {tExplained::Type, et_Beautifier_Pragma, "Beautifier Pragma", "A comment opened by {# or (*# with a keyword, that tells the beautifier something.", "{#private}", "{#private}"},
    {tExplained::Type, et_Other, "Other", "Any other single character: : ; . , | $ % and the like.", "a: b;", ": and ;"},
    // The other columns.
    {tExplained::Stop, 0, "Stop", "When this rule acts on a token, the later rules of its section, and the sections after it, leave that token alone.", "", ""},
    {tExplained::IncludeSection, 0, "Include Section", "The rules of the section chosen come first, as if written at the head of this section's own, and act as its own would (they count in this section's unit indent); that section may take in another's in turn.", "", ""},
    {tExplained::ThenSection, 0, "Then Section", "The rules of the section chosen come after this section's own, as if written at their end, and act as its own would; a rule of this section with Stop keeps them from the token.", "", ""},
    {tExplained::UnitIndent, 0, "Unit Indent", "The spaces one indent unit of this section is worth (Change Indent and New Indent count in units); 0 takes the global section's.", "begin\nx;", "begin\n  x;   (unit indent 2)"},
};

// Converts a table string from UTF-8 and escapes &, <, > and ", so text such as the <= and <> of
// Maths Symbol shows literally instead of as markup.
QString Escaped(const char* text) { return QString::fromUtf8(text).toHtmlEscaped(); }

}  // namespace

// Searches the table from the top; the first row with the requested kind and ordinal wins.
QString Explanation(tExplained kind, int ordinal) {
  for (const tEntry& entry : kTable) {
    if (entry.Kind != kind || entry.Ordinal != ordinal) continue;
    QString tip = "<b>" + Escaped(entry.Name) + "</b><br>" + Escaped(entry.Meaning);
    // The None token type and the Stop, Include Section and Then Section columns have no example
    // and get only their name and meaning.
    if (*entry.Before || *entry.After) {
      // A token type's second example names what the rule would match, hence "Matches:"; actions
      // and Unit Indent show a rewritten result, hence "After:".
      const QString label = kind == tExplained::Type ? "Matches:" : "After:";
      // The <pre> block keeps the line breaks and runs of blanks, which Tabstop's column examples
      // need. For Case the tip becomes "<b>Case</b><br>" plus the meaning, then
      // "<pre>Before:\nBegin\nAfter:\nBEGIN   (Parm 2)</pre>".
      tip += "<pre>Before:\n" + Escaped(entry.Before) + "\n" + label + "\n" + Escaped(entry.After) + "</pre>";
    }
    return tip;
  }
  // Empty when no row matches, for instance a Stop lookup with an ordinal other than 0.
  return QString();
}

// Takes the index of the first kRuleActionTypeNames entry equal to the identifier, ignoring case,
// and asks Explanation for the Action row with that index as its ordinal.
QString ActionExplanation(const QString& identifier) {
  // Each engine name is converted to a QString for the comparison; only the first
  // kRuleActionTypeCount names are searched.
  for (int i = 0; i < kRuleActionTypeCount; ++i)
    if (identifier.compare(QString::fromStdU16String(kRuleActionTypeNames[i]), Qt::CaseInsensitive) == 0)
      return Explanation(tExplained::Action, i);
  // An unknown identifier gives an empty string, as does a name whose index has no Action row.
  return QString();
}
