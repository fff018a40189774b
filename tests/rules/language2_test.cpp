// The second edition of the rule language at work: each table holds small Pascal fragments
// formatted by the smallest rule set that shows one mechanism (neighbour conditions, the new
// section-stack operations, "Dispatch Again", the new layout actions, ra_Case, "Before
// Comments", and "Rule Language = 2").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Error.h"
#include "tests/rules/FormatLines.h"
#include "tests/rules/RuleText.h"

namespace {

// One table row: the rule sections, the lines to format, the lines expected, and the settings
// passed along to RuleText.
struct Case {
  const char* name;
  std::vector<TestSection> sections;
  Lines input;
  Lines expected;
  // Words passed to RuleText as the capitalisation list; the Case tests show names taking the form
  // given here, as "write" becoming "Write".
  std::vector<std::string> capitalisation = {};
  // Edition of the rule language; rows that leave it at 1 run the first edition, so the
  // second-edition tables pass 2.
  int language = 1;
  // Only the first-edition rows set this false: their output changes again when formatted a second
  // time.
  bool stable = true;  // formatting the expected text again leaves it as it is
};

// Each row gets its own rule set, so no row's rules or learnt words reach another; the name goes
// with every failure.
void ExpectFormats(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    auto ruleSet = LoadRuleSet(RuleText(c.sections, c.capitalisation, c.language));
    const Lines output = Format(*ruleSet, c.input);
    EXPECT_EQ(output, c.expected) << c.name;
    // The second pass formats the expected lines, not the first output, so a stability failure
    // reports independently of the first comparison.
    if (c.stable) {
      EXPECT_EQ(Format(*ruleSet, c.expected), c.expected) << c.name << ": not stable";
    }
  }
}

using R = TestRule;

// A rule whose stop flag is left at its default keeps the later rules from the token; the rules
// marked false let them act too.
TEST(NeighbourConditions, TellSymbolsApartByTheirNeighbours) {
  // After a name, "a-b" gets both spaces and becomes "a - b"; after ":=", "(", "," or "*", the
  // first rule matches, sets no space after and stops, so "-c" and "-1" stay tight.
  const std::vector<TestSection> minus = {
      {"Global", 2, {R("Maths_Symbol", "-", "Space_After", 0).Previous("", ":= ( [ , = + - \\* /"),
                     R("Maths_Symbol", "-", "Space_Before", 1, false), R("Maths_Symbol", "-", "Space_After", 1)}}};
  // "@" after an open bracket gets no space before ("f(@y)") and otherwise one ("p:= @x"); "^"
  // after ":" or "=" gets a space before, else none ("q ^.y" becomes "q^.y").
  const std::vector<TestSection> pointers = {
      {"Global", 2, {R("Other", "@", "Space_After", 0, false), R("Other", "@", "Space_Before", 0).Previous("Open_Bracket"),
                     R("Other", "@", "Space_Before", 1), R("Maths_Symbol", "^", "Space_Before", 1).Previous("", ": ="),
                     R("Maths_Symbol", "^", "Space_Before", 0)}}};
  // "<" after a name matching "T*" loses both spaces ("TList <Integer>" becomes "TList<Integer>");
  // ">" before ".", ";" and the like loses its space before and stops, so the space-after rule
  // never reaches it.
  const std::vector<TestSection> generics = {
      {"Global", 2, {R("Maths_Symbol", "<", "Space_Before", 0, false).Previous("Name_Or_Label", "T*"),
                     R("Maths_Symbol", "<", "Space_After", 0).Previous("Name_Or_Label", "T*"),
                     R("Maths_Symbol", "<", "Space_Before", 1, false), R("Maths_Symbol", "<", "Space_After", 1),
                     R("Maths_Symbol", ">", "Space_Before", 0).Next("", "; ) ( . , ="),
                     R("Maths_Symbol", ">", "Space_Before", 1, false), R("Maths_Symbol", ">", "Space_After", 1)}}};
  // A colon inside the brackets of Write, WriteLn, Str and of [ ] is a format or segment colon.
  const std::vector<TestSection> colons = {
      {"Global", 2, {R("Open_Bracket", "(", "Enter_Subsection", 0, true, "Format").Previous("", "Write WriteLn Str"),
                     R("Open_Bracket", "[", "Enter_Subsection", 0, true, "Format"),
                     R("Open_Bracket", "(", "Enter_Subsection", 0, true, "Params"),
                     R("Other", ":", "Space_Before", 0, false), R("Other", ":", "Space_After", 1)}},
      {"Format", 0, {R("Other", ":", "Space_Before", 0, false), R("Other", ":", "Space_After", 0),
                     R("Close_Bracket", "*", "Exit_Subsection", 0)}},
      {"Params", 0, {R("Close_Bracket", "*", "Exit_Subsection", 0)}}};
  // In the colons rows, Params has no colon rule, yet "x:Integer" becomes "x: Integer", so the
  // Global colon rules still reach tokens there.
  ExpectFormats({
      {"a minus after an operator, a bracket or a comma is unary", minus,
       {"x:=a-b; y:=-c; f(-1,-2); z:=a*-b"},
       {"x:=a - b; y:=-c; f(-1,-2); z:=a*-b"}},
      {"@ takes its operand; ^ after : or = is a pointer type, else a dereference", pointers,
       {"p:=@ x; f(@ y); type PT=^T; var q:^Integer; begin x:=q ^.y end"},
       {"p:= @x; f(@y); type PT= ^T; var q: ^Integer; begin x:=q^.y end"}},
      {"< after a type name opens a generic; > before ; ) ( . , = closes one", generics,
       {"var l: TList <Integer>; begin if a<b then l:=TList<Integer>.Create; if c>d then end"},
       {"var l: TList<Integer>; begin if a < b then l:=TList<Integer>.Create; if c > d then end"}},
      {"format and segment colons keep tight, declaration colons get a space after", colons,
       {"procedure P(x:Integer; y :Real); var z : Real; begin WriteLn(x:8:2); Mem[$40:$84]:=0; end;"},
       {"procedure P(x: Integer; y: Real); var z: Real; begin WriteLn(x:8:2); Mem[$40:$84]:=0; end;"}},
  });
}

// The rules here act on neighbours and positions only, so each row isolates one condition.
TEST(NeighbourConditions, SeeLineEndsAndTheEdgesOfTheText) {
  const auto rules = [](TestRule rule) { return std::vector<TestSection>{{"Global", 2, {rule}}}; };
  // In "a {x", "y} b c" only "c" gets two spaces: the comment over two lines stands between "a"
  // and "b". In "a x b", "x" follows "a", so "not x" holds and it gets two spaces; "b" follows "x"
  // and keeps one.
  ExpectFormats({
      {"the first token of a line", rules(R("Name_Or_Label", "*", "Space_After", 3).Position("First")),
       {"a b", "c d"}, {"a   b", "c   d"}},
      {"tokens that are not first on their line", rules(R("Name_Or_Label", "*", "Space_Before", 3).Position("Not_First")),
       {"a b", "c d"}, {"a   b", "c   d"}},
      {"the last token of a line, and of the text", rules(R("Name_Or_Label", "*", "Space_Before", 2).Position("Last")),
       {"a b", "c"}, {"a  b", "c"}},
      {"a comment over several lines parts a token from its neighbour",
       rules(R("Name_Or_Label", "*", "Space_Before", 2).Same("Previous")),
       {"a {x", "y} b c"}, {"a {x", "y} b  c"}},
      {"a condition on the missing neighbour holds only with not",
       rules(R("Name_Or_Label", "*", "Space_Before", 2).Previous("", "not x")),
       {"a x b"}, {"a  x b"}},
      {"comments and line ends between the token and its neighbour are looked past",
       rules(R("Name_Or_Label", "b", "Space_After", 4).Previous("Name_Or_Label", "a")),
       {"a { c }", "b x"}, {"a { c }", "b    x"}},
  });
}

// "if a then while b do x else y": the else ends the unbraced while body and the then-part; the
// ";" ends whatever unbraced bodies are open, each section passing it on with Dispatch Again.
const std::vector<TestSection> kUnbracedBodies = {
    {"Global", 2, {R("Name_Or_Label", "then", "Enter_Subsection", 0, false, "Then"),
                   R("Name_Or_Label", "then", "Change_Indent_After", 1, false),
                   R("Name_Or_Label", "then", "Line_After", 1),
                   R("Name_Or_Label", "do", "Enter_Subsection", 0, false, "Body"),
                   R("Name_Or_Label", "do", "Change_Indent_After", 1, false),
                   R("Name_Or_Label", "do", "Line_After", 1),
                   R("Name_Or_Label", "else", "Exit_Through_Section", 0, false, "Then"),
                   R("Name_Or_Label", "else", "Line_Before", 1, false),
                   R("Name_Or_Label", "else", "Enter_Subsection", 0, false, "Else"),
                   R("Name_Or_Label", "else", "Change_Indent_After", 1, false),
                   R("Name_Or_Label", "else", "Line_After", 1),
                   R("Other", ";", "Line_After", 1)}},
    {"Then", 0, {R("Other", ";", "Exit_While_Section", 0, true, "Then").Again()}},
    {"Body", 0, {R("Other", ";", "Exit_While_Section", 0, true, "Body").Again()}},
    {"Else", 0, {R("Other", ";", "Exit_While_Section", 0, true, "Else").Again()}}};

// In the nested-then row, "else" exits only through the innermost Then, so it lines up with "if d"
// at six columns; the ";" after "f" then leaves Else and each Then in turn, and "g;" starts at
// column 0.
TEST(StackActions, ExitWhileAndThroughWithDispatchAgain) {
  // The last row shows that neither exit stops the rule chain when no S is open: the Space_Before
  // rule still gives "a   x".
  ExpectFormats({
      {"an else ends the unbraced loop body inside the then-part", kUnbracedBodies,
       {"if a then while b do x else y; z;"},
       {"if a then", "  while b do", "    x", "else", "  y;", "z;"}},
      {"an else belongs to the nearest then", kUnbracedBodies,
       {"if a then if b then if c then if d then e else f;", "g;"},
       {"if a then", "  if b then", "    if c then", "      if d then", "        e", "      else", "        f;",
        "g;"}},
      {"a ; inside a for body inside an else", kUnbracedBodies,
       {"if a then b else for i do c; d;"},
       {"if a then", "  b", "else", "  for i do", "    c;", "d;"}},
      {"exits that find no such section do nothing",
       {{"Global", 2, {R("Name_Or_Label", "x", "Exit_Through_Section", 0, false, "S"),
                       R("Name_Or_Label", "x", "Exit_While_Section", 0, false, "S"),
                       R("Name_Or_Label", "x", "Space_Before", 3)}},
        {"S", 0, {}}},
       {"a x"}, {"a   x"}},
  });
}

// {$ifdef} keeps the nesting, {$else} goes back to it, {$endif} goes on from the last branch.
TEST(StackActions, ConditionalBranchesEachOpeningABlock) {
  const auto rules = [](bool copies) {
    std::vector<TestRule> global = {R("Pragma", "*", "Tabstop_Before", -1, !copies)};
    if (copies)
      global.insert(global.end(), {R("Pragma", "ifdef*", "Save_Sections", 0), R("Pragma", "else*", "Restore_Sections", 0),
                                   R("Pragma", "endif*", "Drop_Sections", 0)});
    global.insert(global.end(), {R("Name_Or_Label", "begin", "Enter_Subsection", 0, false, "Block"),
                                 R("Name_Or_Label", "begin", "Change_Indent_After", 1, false),
                                 R("Name_Or_Label", "begin", "Line_After", 1), R("Other", ";", "Line_After", 1)});
    return std::vector<TestSection>{
        {"Global", 2, global},
        {"Block", 0, {R("Name_Or_Label", "end", "Line_Before", 1, false), R("Name_Or_Label", "end", "Exit_Subsection", 0)}}};
  };
  // With copies, {$ifdef} saves the stack before the first "begin", {$else} restores it so the
  // second "begin" starts at column 0, and {$endif} keeps the else branch's stack: "d;" sits at
  // two columns and "x;" at column 0. Without copies, the second "begin" nests inside the first.
  const Lines input = {"{$ifdef X}", "begin", "b;", "{$else}", "begin", "c;", "{$endif}", "d;", "end;", "x;"};
  ExpectFormats({
      {"with copies of the stack the nesting after {$endif} is that of one branch", rules(true), input,
       {"{$ifdef X}", "begin", "  b;", "{$else}", "begin", "  c;", "{$endif}", "  d;", "end;", "x;"}},
      {"without them both branches count", rules(false), input,
       {"{$ifdef X}", "begin", "  b;", "{$else}", "  begin", "    c;", "{$endif}", "    d;", "  end;", "  x;"}},
  });
}

// A line that goes on with the statement of the line before is one unit deeper: a first name on
// its line after anything but ";" or "begin" enters the continuation, which ";" ends.
TEST(StackActions, StatementContinuationLines) {
  // Takes effect only when the previous token is neither ";" nor "begin": "b +" follows "+",
  // enters Cont and, with the next rule, goes one unit deeper to four columns.
  const TestRule enter = R("Name_Or_Label", "*", "Enter_Subsection", 0, false, "Cont").Position("First").Previous("", "not ; begin");
  const TestRule deeper = R("Name_Or_Label", "*", "Change_Indent_Before", 1).Position("First").Previous("", "not ; begin");
  // Cont meets a first name with a stopping None rule, and the expected "c;" stays at the depth of
  // "b +"; its ";" leaves Cont and is dispatched again so the outer sections still break the line
  // after it.
  const std::vector<TestSection> sections = {
      {"Global", 2, {R("Name_Or_Label", "begin", "Enter_Subsection", 0, false, "Code"),
                     R("Name_Or_Label", "begin", "Change_Indent_After", 1, false), R("Name_Or_Label", "begin", "Line_After", 1),
                     R("Other", ";", "Line_After", 1)}},
      {"Code", 0, {R("Name_Or_Label", "end", "Line_Before", 1, false), R("Name_Or_Label", "end", "Exit_Subsection", 0),
                   enter, deeper}},
      {"Cont", 0, {R("Name_Or_Label", "*", "None", 0).Position("First"),
                   R("Other", ";", "Exit_While_Section", 0, true, "Cont").Again()}}};
  ExpectFormats({
      {"continuation lines", sections,
       {"begin", "x := a +", "b +", "c;", "y := 1;", "end;"},
       {"begin", "  x := a +", "    b +", "    c;", "  y := 1;", "end;"}},
  });
}

// In the first row no S is open, so the exit changes no section and the rule stops with its
// default flag: the Space_Before 3 rule never acts and "a x" is unchanged.
TEST(DispatchAgain, NeedsAChangeOfTheStackAndEndsALoop) {
  ExpectFormats({
      {"a section action that changes nothing lets the rule stop as usual",
       {{"Global", 2, {R("Name_Or_Label", "x", "Exit_While_Section", 0, true, "S").Again(),
                       R("Name_Or_Label", "x", "Space_Before", 3)}},
        {"S", 0, {}}},
       {"a x"}, {"a x"}},
  });
  // Change_Section with Dispatch Again: the expected message shows the same rule dispatching the
  // token again until the limit of 64 ends the run with a TalvexError.
  auto ruleSet = LoadRuleSet(RuleText({{"Global", 2, {R("Name_Or_Label", "x", "Change_Section", 0, true, "S").Again()}},
                                       {"S", 0, {}}}));
  try {
    Format(*ruleSet, {"a x"});
    // Reached only if Format returns instead of throwing.
    ADD_FAILURE() << "no error";
  } catch (const TalvexError& e) {
    EXPECT_EQ(ToUtf8(e.Message()),
              "Rule loop: section \"Global\", rule 1 dispatches the same token again more than 64 times");
  }
}

TEST(LayoutActions, AlignJoinBlankLinesAndBreaks) {
  // "(" sets an alignment column just after itself and ")" ends it. In the first row "Foo(a, Bar("
  // is 11 columns wide, so "c)" gets 11 spaces; once Bar's list closes, "e);" aligns after "Foo("
  // at 4.
  const std::vector<TestSection> align = {
      {"Global", 2, {R("Open_Bracket", "(", "Align_After", 0), R("Close_Bracket", ")", "Align_End_Before", 0)}}};
  const std::vector<TestSection> joinElse = {
      {"Global", 2, {R("Name_Or_Label", "else", "Join_Before", 1).Previous("", "end")}}};
  // One-rule sets isolate a single action per row.
  const auto one = [](TestRule rule) { return std::vector<TestSection>{{"Global", 2, {rule}}}; };
  // With a parm of 2, the offset row aligns "b" at 4 + 2 = 6 columns.
  ExpectFormats({
      {"a wrapped list aligns after its bracket, also after an inner list has closed", align,
       {"Foo(a, Bar(b,", "c), d,", "e);", "x;"},
       {"Foo(a, Bar(b,", "           c), d,", "    e);", "x;"}},
      {"a closing bracket that starts a line goes back with its alignment", align,
       {"Foo(a,", "b", ")"}, {"Foo(a,", "    b", ")"}},
      {"alignments take the parm as an offset", one(R("Open_Bracket", "(", "Align_After", 2)),
       {"Foo(a,", "b)"}, {"Foo(a,", "      b)"}},
      {"end and else on one line", joinElse, {"if a then begin x end", "else y"}, {"if a then begin x end else y"}},
      {"blank lines between them go too", joinElse, {"end", "", "", "else"}, {"end else"}},
      {"a comment between them stays", joinElse, {"end {c}", "  else"}, {"end {c} else"}},
      {"never across a line comment", joinElse, {"end // c", "else"}, {"end // c", "else"}},
      {"joining keeps apart what would read as one word", one(R("Name_Or_Label", "b", "Join_Before", 0)),
       {"a", "b", "(", "b"}, {"a b", "(b"}},
      {"at most one blank line", one(R("NewLine", "*", "Max_Blank_Lines", 1)),
       {"a", "", "", "   ", "b", "", "c"}, {"a", "", "b", "", "c"}},
      {"no blank line", one(R("NewLine", "*", "Max_Blank_Lines", 0)), {"a", "", "", "b"}, {"a", "b"}},
      {"a break leaves the comment trailing the previous declaration on its line",
       one(R("Name_Or_Label", "*", "Break_Before", 1).Previous("", ";")),
       {"x: Integer; {count} y: Integer;"}, {"x: Integer; {count}", "y: Integer;"}},
      {"a line-before takes it along", one(R("Name_Or_Label", "*", "Line_Before", 1).Previous("", ";")),
       {"x: Integer; {count} y: Integer;"}, {"x: Integer;", "{count} y: Integer;"}},
      {"a break of two lines after a line comment", one(R("Name_Or_Label", "*", "Break_Before", 2).Previous("", ";")),
       {"x: Integer; // count", "y: Integer;"}, {"x: Integer; // count", "", "y: Integer;"}},
  });
}

// ra_Case decides the case of names where they are directives: "write" in a property is one,
// "Write" the routine is not; "name" after a quoted library name is one.
TEST(CaseAction, DirectivesThatAreAlsoIdentifiers) {
  // "property" enters Prop and stops; there the name right after "property" takes the list's form,
  // while read, write, default and index go to lower case. The Prop section ends at ";". Outside
  // Prop, "name" goes to lower case only after a quoted string, as in "external 'lib' NAME".
  const std::vector<TestSection> directives = {
      {"Global", 2, {R("Name_Or_Label", "property", "Enter_Subsection", 0, true, "Prop"),
                     R("Name_Or_Label", "name", "Case", 3).Previous("Quoted_String")}},
      {"Prop", 0, {R("Name_Or_Label", "*", "Case", 0).Previous("", "property"),
                   R("Name_Or_Label", "read", "Case", 3), R("Name_Or_Label", "write", "Case", 3),
                   R("Name_Or_Label", "default", "Case", 3), R("Name_Or_Label", "index", "Case", 3),
                   R("Other", ";", "Exit_Subsection", 0)}}};
  // "write" becomes "Write" and "INDEX" becomes "Index" outside property declarations because the
  // list has these forms.
  const std::vector<std::string> words = {"Write", "Read", "Name", "Index", "Default"};
  const auto one = [](TestRule rule) { return std::vector<TestSection>{{"Global", 2, {rule}}}; };
  // The case values as the rows show them: 0 takes the list's form, 1 keeps the text as written, 2
  // upper-cases A to Z, and 3 gives lower case. The row with an empty list and language 1 expects
  // "x := DEFAULT", so the first edition has learnt the unlowered form; that row is marked not
  // stable.
  ExpectFormats({
      {"directives in lower case, the same words elsewhere as the list has them", directives,
       {"property Name: string READ FName Write SetName DEFAULT 0;", "procedure write; external 'lib' NAME 'w';",
        "begin WRITE(name); read(INDEX) end"},
       {"property Name: string read FName write SetName default 0;", "procedure Write; external 'lib' name 'w';",
        "begin Write(Name); Read(Index) end"},
       words, 2},
      {"a word cased by the rules is not learnt by the list", directives,
       {"property P: Integer DEFAULT 0;", "x := Default;"}, {"property P: Integer default 0;", "x := Default;"}, {}, 2},
      {"the first edition capitalises first, so the list has learnt it", directives,
       {"property P: Integer DEFAULT 0;", "x := Default;"}, {"property P: Integer default 0;", "x := DEFAULT;"},
       {}, 1, false},
      {"as written, in either edition", one(R("Name_Or_Label", "*", "Case", 1)), {"Foo foo FOO"}, {"Foo foo FOO"},
       {"Foo"}},
      {"upper case changes the letters A to Z only", one(R("Name_Or_Label", "*", "Case", 2)), {"émile x1"},
       {"éMILE X1"}, {}, 2},
      {"the list's form of a word it knows; others stay as written", one(R("Name_Or_Label", "*", "Case", 0)),
       {"BEGIN foo"}, {"Begin foo"}, {"Begin"}, 2},
  });
}

TEST(BeforeComments, CommentsBeforeAnEndTakeItsIndent) {
  // Built twice so the rows differ only in whether the exit at "end" is marked Before Comments.
  const auto block = [](bool beforeComments) {
    TestRule exit = R("Name_Or_Label", "end", "Exit_Subsection", 0);
    if (beforeComments) exit.BeforeComments();
    return std::vector<TestSection>{
        {"Global", 2, {R("Name_Or_Label", "begin", "Enter_Subsection", 0, false, "Block"),
                       R("Name_Or_Label", "begin", "Change_Indent_After", 1, false),
                       R("Name_Or_Label", "begin", "Line_After", 1), R("Other", ";", "Line_After", 1)}},
        {"Block", 0, {R("Name_Or_Label", "end", "Line_Before", 1, false), exit}}};
  };
  // The trailing comment on "x;" stays on its line either way. With Before Comments the two
  // comment lines before "end" move out to its column 0; without it they keep the block's two
  // columns.
  const Lines input = {"begin", "x; // trailing", "// closing remark", "{ another }", "end;"};
  ExpectFormats({
      {"with Before Comments", block(true), input, {"begin", "  x; // trailing", "// closing remark", "{ another }", "end;"}},
      {"without", block(false), input, {"begin", "  x; // trailing", "  // closing remark", "  { another }", "end;"}},
  });
}

// Both rule sets are run in each edition; only the second-edition rows are stable.
TEST(RuleLanguage, SpacingPastMarkersAndNoTrailingBlanks) {
  // On "TFoo = class" the second edition keeps a single space before "="; the first edition gives
  // "TFoo  = class".
  const std::vector<TestSection> marked = {
      {"Global", 2, {R("Maths_Symbol", "=", "Change_Indent_Before", 0, false), R("Maths_Symbol", "=", "Space_Before", 1, false),
                     R("Maths_Symbol", "=", "Space_After", 1)}}};
  // When "class" is moved to its own line, the second edition drops the blank that Space_After
  // left before the line end; the first edition keeps "TFoo = ".
  const std::vector<TestSection> broken = {
      {"Global", 2, {R("Maths_Symbol", "=", "Space_After", 1), R("Name_Or_Label", "class", "Line_Before", 1)}}};
  // The last row shows blanks inside comments are kept ("// note  ", "{ a  "), while those after a
  // comment's closing brace go.
  ExpectFormats({
      {"second edition: a marker does not hide the white space", marked, {"TFoo = class"}, {"TFoo = class"}, {}, 2},
      {"first edition: it does", marked, {"TFoo = class"}, {"TFoo  = class"}, {}, 1, false},
      {"second edition: no blank before a line end", broken, {"TFoo =", "class"}, {"TFoo =", "class"}, {}, 2},
      {"first edition: the blank stays", broken, {"TFoo =", "class"}, {"TFoo = ", "class"}, {}, 1, false},
      {"comments keep their text", broken, {"x; // note  ", "{ a  ", "b }  "}, {"x; // note  ", "{ a  ", "b }"}, {}, 2},
  });
}

}  // namespace
