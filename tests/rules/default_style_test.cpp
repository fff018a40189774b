// The shipped default style on whole files: each case NAME.EXT in data/default-style formats to
// NAME.expected.EXT byte for byte, and formatting that again changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/TextFile.h"
#include "rules/UnitApplyRules.h"
#include "rules/UnitFile.h"

namespace {

// Decodes and splits the bytes, formats the list in place and encodes it back, so a case compares
// exactly the bytes a user gets, line ends included.
std::string Format(tBeautifierFile& ruleSet, const std::string& bytes) {
  StringList lines = textfile::SplitLines(textfile::DecodeBytes(bytes));
  BeautifyLines(ruleSet, lines, lines);
  return textfile::EncodeLines(lines);
}

// Paths come from TALVEX_SOURCE_DIR and TALVEX_TEST_DATA, given by the build. The style's path is
// joined to the folder by string-literal concatenation.
TEST(DefaultStyle, FormatsTheWholeFileCases) {
  auto ruleSet = tZolBaseProperty::MakeRoot<tBeautifierFile>();
  ruleSet->Open(FromUtf8(TALVEX_SOURCE_DIR "/rules/default/TalvexBeautifier.tvx"));
  // Stops at once unless the file yielded more than one section, so a style that did not load
  // fails here once instead of in every case.
  ASSERT_GT(ruleSet->RuleBlocks->SectionCount(), 1) << "the default style did not load";
  const std::filesystem::path folder = std::string(TALVEX_TEST_DATA) + "/default-style";
  int cases = 0;
  // Entries come in no set order, and every input is formatted with the same loaded rule set.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::filesystem::path input = entry.path();
    const std::string stem = input.stem().string();
    // Skips notes (.md) and the expected files themselves: "x.expected.pas" has the stem
    // "x.expected", which contains ".expected". Any other file is an input, whatever its
    // extension.
    if (input.extension() == ".md" || stem.find(".expected") != std::string::npos) continue;
    // For "case.pas" the stem is "case" and the extension ".pas" keeps its dot, giving
    // "case.expected.pas" in the same folder.
    const std::filesystem::path expectedPath = folder / (stem + ".expected" + input.extension().string());
    const std::string expected = textfile::ReadBytes(FromUtf8(expectedPath.string()));
    const std::string output = Format(*ruleSet, textfile::ReadBytes(FromUtf8(input.string())));
    EXPECT_EQ(output, expected) << input.filename();
    // The expected bytes must come back unchanged, so a style that keeps moving text on each run
    // fails even when the first result matches.
    EXPECT_EQ(Format(*ruleSet, expected), expected) << expectedPath.filename() << " is not stable";
    ++cases;
  }
  // An empty folder would let the loop pass without checking anything.
  EXPECT_GT(cases, 0);
}

// What the shipped style does with the mechanisms of the second edition of the rule language.
TEST(DefaultStyle, FormatsTheFragmentsOfTheSecondEdition) {
  // The same shipped style, loaded afresh for this test, with no section-count check of its own.
  auto ruleSet = tZolBaseProperty::MakeRoot<tBeautifierFile>();
  ruleSet->Open(FromUtf8(TALVEX_SOURCE_DIR "/rules/default/TalvexBeautifier.tvx"));
  // Each name states what its fragment shows and is printed with any mismatch; inputs are written
  // with bare line feeds.
  const struct {
    const char* name;
    const char* input;
    const char* expected;
  } cases[] = {
      {"each {$ifdef} branch opens its block from the same nesting; after {$endif} that of the last",
       "procedure P;\nbegin\n{$ifdef X}\nif a then begin\n{$else}\nif b then begin\n{$endif}\nc;\nend;\nd;\nend;\n",
       "procedure P;\nbegin\n  {$ifdef X}\n  if a then\n  begin\n  {$else}\n  if b then\n  begin\n    {$endif}\n    c;\n"
       "  end;\n  d;\nend;\n"},
      {"a statement whose branches differ",
       "procedure P;\nbegin\nif a then\n{$IFDEF X}\nb\n{$ELSE}\nc\n{$ENDIF}\n;\nd;\nend;\n",
       "procedure P;\nbegin\n  if a then\n    {$IFDEF X}\n    b\n    {$ELSE}\n    c\n  {$ENDIF}\n  ;\n  d;\nend;\n"},
      {"comments between the statements and end take the indent of end",
       "procedure P;\nbegin\n  x := 1; // trailing\n  { closing }\nend;\n",
       "procedure P;\nbegin\n  x := 1; // trailing\n{ closing }\nend;\n"},
      {"runs of blank lines are cut to two", "const\n  A = 1;\n\n\n\n\n  B = 2;\n",
       "const\n  A = 1;\n\n\n  B = 2;\n"},
      {"an else belongs to the nearest then, at any depth of unbraced bodies",
       "procedure P;\nbegin\nif a then if b then if c then if d then e else f;\ng;\nend;\n",
       "procedure P;\nbegin\n  if a then\n    if b then\n      if c then\n        if d then\n          e\n"
       "        else\n          f;\n  g;\nend;\n"},
      {"an else ends the loop and with bodies inside the then-part; end else stays on two lines",
       "procedure P;\nbegin\nif a then for i := 1 to 2 do with q do if r then s else t else u;\n"
       "if a then while b do begin x end else repeat y until z;\nw;\nend;\n",
       "procedure P;\nbegin\n  if a then\n    for i := 1 to 2 do\n      with q do\n        if r then\n          s\n"
       "        else\n          t\n  else\n    u;\n  if a then\n    while b do\n    begin\n      x\n    end\n"
       "  else\n    repeat\n      y\n    until z;\n  w;\nend;\n"},
      {"nested routines are indented inside their routine; forward, external and interface headings "
       "have no body, nor have procedural types",
       "unit U;\ninterface\ntype TProc = procedure(x: Integer) of object;\nprocedure A;\nimplementation\n"
       "procedure B; forward;\nfunction C: Integer; external 'lib' name 'c';\nprocedure A;\nvar x: Integer;\n"
       "procedure Inner;\nvar y: Integer;\nfunction Deeper: Integer;\nbegin\nDeeper := 1;\nend;\nbegin\nx := Deeper;\nend;\n"
       "begin\nInner;\nend;\nprocedure B;\nbegin\nend;\nend.\n",
       "unit U;\ninterface\ntype\n  TProc = procedure(x: Integer) of object;\nprocedure A;\nimplementation\n"
       "procedure B; forward;\nfunction C: Integer; external 'lib' name 'c';\nprocedure A;\nvar\n  x: Integer;\n"
       "  procedure Inner;\n  var\n    y: Integer;\n    function Deeper: Integer;\n    begin\n      Deeper := 1;\n    end;\n"
       "  begin\n    x := Deeper;\n  end;\nbegin\n  Inner;\nend;\nprocedure B;\nbegin\nend;\nend.\n"},
      {"a statement or declaration that goes on on the next line is one unit deeper",
       "const Msg: string =\n'long';\nprocedure P;\nbegin\nx := a\n+ b;\nend;\n",
       "const\n  Msg: string =\n    'long';\nprocedure P;\nbegin\n  x := a\n    + b;\nend;\n"},
      {"a wrapped parameter list aligns under the column after its bracket, also after an inner bracket has "
       "closed; one that breaks right after the bracket goes on one unit deeper",
       "procedure P(a: array[0..1] of Integer; c: set of (x,\ny);\nb: Integer);\nfunction Q(\na: Integer): Integer;\n",
       "procedure P(a: array[0..1] of Integer; c: set of (x,\n                                                  y);\n"
       "            b: Integer);\nfunction Q(\n  a: Integer): Integer;\n"},
      {"\"-=\" stays one operator also after a symbol of two minus signs at a line start",
       "begin\nx := a -= b;\nwrit--\n    --=1;\nend.\n", "begin\n  x := a -= b;\n  writ--\n    --=1;\nend.\n"},
      {"the gap after the sign of an exponent is left as written: closing it would make one number of two tokens",
       "begin\nx := 1e- 5;\ny := 1e-5 + -2;\nend.\n", "begin\n  x := 1e- 5;\n  y := 1e-5 + -2;\nend.\n"},
      {"a run of \"<\" and \">\" is left as written: a compiler pairs it from its left (\"><\", \"<>\", \">>\")",
       "begin\nx := a>><>>b;\ns := a><b;\nt := a >< b;\nend.\n",
       "begin\n  x := a>><>>b;\n  s := a><b;\n  t := a >< b;\nend.\n"},
      {"one space between a declaration's \";\" and a directive after it on its line",
       "type T = class\ndestructor Destroy;override;\nprocedure A;  virtual;abstract;\nend;\n"
       "procedure P;cdecl;external name 'p';\n",
       "type\n  T = class\n    destructor Destroy; override;\n    procedure A; virtual; abstract;\n  end;\n"
       "procedure P; cdecl; external name 'p';\n"},
      {"a comment trailing a declaration or a statement stays when the next one moves to a new line",
       "var x: Integer; {count} y: Integer;\nbegin\nx := 1; { one } y := 2;\nend.\n",
       "var\n  x: Integer; {count}\n  y: Integer;\nbegin\n  x := 1; { one }\n  y := 2;\nend.\n"},
  };
  for (const auto& c : cases) {
    std::string expected;  // the lines come back with the writer's line ends
    // Copies the expected text byte by byte, widening each "\n" to "\r\n".
    for (const char* p = c.expected; *p; ++p) expected += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    EXPECT_EQ(Format(*ruleSet, c.input), expected) << c.name;
    // The second run starts from CR LF text while the first started from bare line feeds, so both
    // line ends are split and formatted here.
    EXPECT_EQ(Format(*ruleSet, expected), expected) << c.name << ": not stable";
  }
}

}  // namespace
