// Fenced-off regions: the source's text between "talvex: off" and "talvex: on" comments goes back
// into a formatted result, between the same comments there.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/Strings.h"
#include "tokenizer/FormatOff.h"

namespace {

// One row of the table: a source, the formatter's result for it, and the text expected once the
// source's fenced regions replace the result's, or no text at all.
struct Case {
  const char* name;
  std::string source;
  std::string result;    // the formatted text
  const char* expected;  // nullptr: the source has no region
};

TEST(FormatOff, RegionsGoBackExactlyAsRead) {
  // Each row checks one rule. In "two regions", "a  ;" and "c  ;" come back from the source
  // exactly as read, while "b;" between the on marker and the next off keeps the result's spacing.
  // In "the result lost a marker", the result has no markers to pair with the source's, so no text
  // comes back.
  const Case cases[] = {
      {"a region between braces",
       "a:=1;\r\n{ talvex: off }\r\nb  :=  2 ;\r\n{ talvex: on }\r\nc:=3;\r\n",
       "a := 1;\r\n{ talvex: off }\r\nb := 2;\r\n{ talvex: on }\r\nc := 3;\r\n",
       "a := 1;\r\n{ talvex: off }\r\nb  :=  2 ;\r\n{ talvex: on }\r\nc := 3;\r\n"},
      {"every comment form, any case, spaces optional",
       "(*TALVEX:OFF*) x  :=1; //Talvex : On\n  y:=2;",
       "(*TALVEX:OFF*)\nx := 1; //Talvex : On\ny := 2;\n",
       "(*TALVEX:OFF*) x  :=1; //Talvex : On\ny := 2;\n"},
      {"an off without an on runs to the end", "a:=1; {talvex: off} b  :=  2;", "a := 1; {talvex: off}\nb := 2;\n",
       "a := 1; {talvex: off} b  :=  2;"},
      {"a second off inside a region changes nothing",
       "{talvex:off} a  ; {talvex:off} b  ; {talvex:on} c  ;", "{talvex:off} a; {talvex:off} b; {talvex:on} c;",
       "{talvex:off} a  ; {talvex:off} b  ; {talvex:on} c;"},
      {"two regions", "{talvex:off}a  ;{talvex:on}b  ;{talvex:off}c  ;{talvex:on}",
       "{talvex:off} a; {talvex:on} b; {talvex:off} c; {talvex:on}",
       "{talvex:off}a  ;{talvex:on} b; {talvex:off}c  ;{talvex:on}"},
      {"an on without an off is no region", "x; { talvex: on } y;", "x;\n{ talvex: on }\ny;\n", nullptr},
      {"other words are no marker", "{ talvex: offline } { talvex off } { talvex: off now }", "", nullptr},
      {"a marker inside a string is none", "s := '{ talvex: off }';  x  ;", "s := '{ talvex: off }'; x;", nullptr},
      {"the result lost a marker", "{ talvex: off } x  ;", "x;", nullptr},
  };
  // Every row runs twice and both runs must give the same answer: once over UTF-8 bytes, once over
  // UTF-16 units converted from the same texts.
  for (const Case& c : cases) {
    const std::optional<std::string> kept = KeepFormatOffRegions<char>(c.source, c.result);
    // An empty optional and a null expectation both become "(none)", so a row expecting no region
    // passes only when the call returns nullopt.
    EXPECT_EQ(kept.value_or("(none)"), c.expected ? c.expected : "(none)") << c.name;
    const std::optional<std::u16string> characters =
        KeepFormatOffRegions<char16_t>(FromUtf8(c.source), FromUtf8(c.result));
    // The UTF-16 answer is converted back to UTF-8, so both readings compare with one expected
    // string.
    EXPECT_EQ(ToUtf8(characters.value_or(u"(none)")), c.expected ? c.expected : "(none)") << c.name;
  }
}

}  // namespace
