// Whether a result still holds its source's program: a table of sources and results, each with
// the change expected (or none), through every way the check reads texts.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "platform/Strings.h"
#include "tokenizer/ProgramCheck.h"

namespace {

// One row: the source, the writer's result, and the first change expected in Describe's format.
struct Case {
  const char* name;
  std::string source;
  std::string result;
  const char* change;  // "LINE:COLUMN before|after", or nullptr when the program is the same
};

// Folds a change into one string, so a single comparison checks line, column and both token texts;
// an empty optional gives "same".
std::string Describe(const std::optional<tProgramChange>& change) {
  if (!change) return "same";
  return std::to_string(change->Line) + ":" + std::to_string(change->Column) + " " + change->Before + "|" +
         change->After;
}

// The result cut into pieces of three bytes, as an encoder hands over its output in pieces.
tTextPieces<char> InPieces(const std::string& text) {
  // Three-byte pieces cut through tokens, CR LF pairs and UTF-8 sequences; the last piece is
  // shorter when the size is not a multiple of three.
  tTextPieces<char> pieces;
  for (size_t i = 0; i < text.size(); i += 3) pieces.push_back(std::string_view(text).substr(i, 3));
  return pieces;
}

TEST(ProgramCheck, FindsWhereTheProgramChanged) {
  const Case cases[] = {
      {"white space and line ends between tokens", "begin x:=1;\r\nend.", "begin\n  x := 1;\nend.\n", nullptr},
      {"names and numbers ignore case", "BEGIN x := $ff; END", "begin X := $FF; end", nullptr},
      {"character codes ignore case", "s := #$0d#$0A;", "s := #$0D#$0a;", nullptr},
      {"a comment's line ends may change", "{ a\r\n  b }\r\n(* c\r d *)", "{ a\n  b }\n(* c\n d *)", nullptr},
      {"a range may be spaced", "1..5", "1 .. 5", nullptr},
      {"a field access may be spaced", "a.b^.c", "a . b ^ . c", nullptr},
      {"a hex number plus one may be spaced", "x := $3E+1;", "x := $3E + 1;", nullptr},
      {"an empty text", "", "\n", nullptr},
      {"a byte-order mark counts for nothing", "\xEF\xBB\xBFx", "x", nullptr},
      {"the writer ends the last line inside a comment left open", "x; { open\r\n  still", "x; { open\n  still\n",
       nullptr},
      {"the line end that ends an open comment is kept", "(* open\n", "(* open\r\n", nullptr},
      {"a line end lost inside a comment left open", "{ open\n\n", "{ open\n", "1:1 { open\n|{ open"},
      {"a word split", "begin x := 1; end", "begin x := 1; e nd", "1:15 end|e"},
      {"two words joined", "a b", "ab", "1:1 a|ab"},
      {"a real number split", "x := 1.5;", "x := 1. 5;", "1:6 1.5|1"},
      {"an exponent split", "x := 2e-16;", "x := 2e - 16;", "1:6 2e-16|2e"},
      {"a symbol split", "a := b", "a : = b", "1:3 :=|:"},
      {"a string constant split", "s := 'a'#13'b';", "s := 'a' #13'b';", "1:6 'a'#13'b'|'a'"},
      {"a character code split", "s := #13#10;", "s := #\n13#10;", "1:6 #13#10|#"},
      {"an escaped name split", "&end := 1;", "& end := 1;", "1:1 &end|&"},
      {"an underscore name split", "_END := 1;", "_ END := 1;", "1:1 _END|_"},
      {"case inside a string", "s := 'abc';", "s := 'ABC';", "1:6 'abc'|'ABC'"},
      {"case inside a comment", "{ note }", "{ NOTE }", "1:1 { note }|{ NOTE }"},
      {"space inside a string", "s := 'a b';", "s := 'a  b';", "1:6 'a b'|'a  b'"},
      {"a line comment swallows code", "x; // note\ny;", "x; // note y;", "1:4 // note|// note y;"},
      {"a comment opened by a join", "a ( *b", "a (*b", "1:3 (|(*b"},
      {"a comment's text changed after a run of equal characters", "{ a long note } x", "{ a long nope } x",
       "1:1 { a long note }|{ a long nope }"},
      {"a line comment changed at its end", "x; // note\ny;", "x; // nota\ny;", "1:4 // note|// nota"},
      {"a comment closed later", "(* note *) x *)", "(* note x *)", "1:1 (* note *)|(* note x *)"},
      {"three bars are no line comment to a compiler", "|||{ a\n  b }", "|||{ a\nb }", "1:4 { a\n  b }|{ a\nb }"},
      {"a token lost at the end", "a b", "a", "1:3 b|"},
      {"a token added at the end", "a", "a b", "1:2 |b"},
      {"the position counts lines", "a\r\nb\rc\nd", "a b c e", "4:1 d|e"},
  };
  // Every row goes through three readings that must agree: the bytes in one piece, the bytes in
  // three-byte pieces, and UTF-16 characters.
  for (const Case& c : cases) {
    const std::string expected = c.change ? c.change : "same";
    EXPECT_EQ(Describe(FindProgramChange({c.source}, {c.result}, false)), expected) << c.name;
    EXPECT_EQ(Describe(FindProgramChange({c.source}, InPieces(c.result), false)), expected) << c.name << ", in pieces";
    const String source = FromUtf8(c.source);
    const String result = FromUtf8(c.result);
    EXPECT_EQ(Describe(FindProgramChange({StringView(source)}, {StringView(result)})), expected)
        << c.name << ", as characters";
  }
}

// Columns count characters, not bytes: with the flag true, the two-byte "é" counts once, so "y"
// sits at column 19, not 20.
TEST(ProgramCheck, CountsColumnsInCharactersAndShowsLongTokensShortened) {
  const std::string source = "s := 'caf\xC3\xA9'; x := y;";
  EXPECT_EQ(Describe(FindProgramChange({source}, {"s := 'caf\xC3\xA9'; x := z;"}, true)), "1:19 y|z");
  const std::string comment = "{ " + std::string(100, 'a') + " }";
  // A token found only in the result leaves Before empty.
  const std::optional<tProgramChange> change = FindProgramChange({comment}, {comment + " x"}, false);
  ASSERT_TRUE(change);
  EXPECT_EQ(change->Before, "");
  EXPECT_EQ(change->After, "x");
  // A long token is shown as its first 40 characters followed by "...": here the brace, a blank
  // and 38 letters.
  const std::optional<tProgramChange> longer = FindProgramChange({comment}, {"{ b }"}, false);
  ASSERT_TRUE(longer);
  EXPECT_EQ(longer->Before, "{ " + std::string(38, 'a') + "...");
}

// Positions are counted from the start of the text whatever its pieces: after line ends of every
// kind (a CR LF split between pieces is one), after UTF-8 characters and a byte-order mark, and
// where long runs of equal characters, white space and comments cross piece boundaries.
TEST(ProgramCheck, FindsTheSamePlaceWhereverThePiecesEnd) {
  const struct {
    const char* name;
    std::string source;
    std::string result;
    bool utf8;
    const char* change;
  } cases[] = {
      {"after CR LF and a lone CR", "a\r\nbb\rccc\r\n  dddd eeee", "a bb ccc dddd eeeX", false, "4:8 eeee|eeeX"},
      {"after UTF-8 characters", "x := '\xC3\xA9\xE2\x82\xAC'; y :=\r\n  \xC3\xA9t\xC3\xA9 + zz;",
       "x := '\xC3\xA9\xE2\x82\xAC'; y := \xC3\xA9t\xC3\xA9 + zy;", true, "2:9 zz|zy"},
      {"after a byte-order mark", "\xEF\xBB\xBF" "abc def", "\xEF\xBB\xBF" "abc deg", true, "1:5 def|deg"},
      {"in a long run of code", "begin LongIdentifierName := AnotherLongName + 1; end",
       "begin longidentifiername := anotherlongname + 2; end", false, "1:47 1|2"},
      {"in a long comment", "x; { a long comment that goes on and on } y", "x; { a long comment that goes on and in } y",
       false, "1:4 { a long comment that goes on and on }|{ a long comment that goes on and in }"},
      {"a Windows-1252 text that starts with \xEF", "\xEF" "ab", "\xEF" "xy", false, "1:1 \xC3\xAF" "ab|\xC3\xAF" "xy"},
      {"a text of one \xEF", "\xEF", "\xEF\n", false, nullptr},
  };
  for (const auto& c : cases) {
    const std::string expected = c.change ? c.change : "same";
    // Source pieces take size bytes and result pieces size + 1, so for sizes 1 to 9 the boundaries
    // fall at different places in the two texts.
    for (size_t size = 1; size <= 9; ++size) {
      tTextPieces<char> source, result;
      for (size_t i = 0; i < c.source.size(); i += size) source.push_back(std::string_view(c.source).substr(i, size));
      for (size_t i = 0; i < c.result.size(); i += size + 1)
        result.push_back(std::string_view(c.result).substr(i, size + 1));
      EXPECT_EQ(Describe(FindProgramChange(source, result, c.utf8)), expected) << c.name << ", pieces of " << size;
    }
    // The texts in one piece each must give the same answer as every split of them.
    EXPECT_EQ(Describe(FindProgramChange({c.source}, {c.result}, c.utf8)), expected) << c.name;
  }
}

// The check reads bytes in blocks where it reads characters one by one: on random sources and
// results made from the same tokens (names in other case, other white space between tokens, now
// and then a character changed), both readings find the same change or none, whatever the
// pieces of the result.
TEST(ProgramCheck, BytesInBlocksAndCharactersOneByOneFindTheSameChange) {
  const struct {
    const char* text;
    bool code;  // its case may change
  } kTokens[] = {
      {"LongIdentifierName", true}, {"another_long_name_2", true}, {"x", true}, {"Result", true}, {"1.5", true},
      {"$FF", true}, {"1e-5", true}, {"'it''s a string'", false}, {"#13", true},
      {"{ a comment of some length }", false}, {"(* another *)", false}, {"// to the line end\r\n", false},
      {":=", true}, {"(", true}, {")", true}, {";", true}, {".", true}, {"..", true}, {"<>", true}, {"/", true},
      {"' '", false}};
  // Two of the seven choices are empty, so neighbouring tokens often touch with nothing between
  // them.
  const char* const kSpaces[] = {"", "", " ", "    ", "\r\n", "\n        ", "\t"};
  std::mt19937 random(3202);
  int same = 0;
  for (int round = 0; round < 400; ++round) {
    std::string source, result;
    for (size_t k = random() % 40; k > 0; --k) {
      const auto& token = kTokens[random() % std::size(kTokens)];
      source += token.text;
      for (const char* c = token.text; *c; ++c)
        result += token.code && std::isalpha(static_cast<unsigned char>(*c)) && random() % 2 ? char(*c ^ 0x20) : *c;
      source += kSpaces[random() % std::size(kSpaces)];
      result += kSpaces[random() % std::size(kSpaces)];
    }
    // In about one round in four, a random result character becomes a double quote, which no token
    // in the table contains.
    if (!result.empty() && random() % 4 == 0) result[random() % result.size()] = '"';
    // A failure then prints both texts, so the round can be rebuilt by hand.
    SCOPED_TRACE(source + " | " + result);
    const String wideSource = FromUtf8(source);
    const String wideResult = FromUtf8(result);
    // The UTF-16 reading, one character at a time, gives the answer that both byte readings must
    // match.
    const std::string expected = Describe(FindProgramChange({StringView(wideSource)}, {StringView(wideResult)}));
    same += expected == "same";
    EXPECT_EQ(Describe(FindProgramChange({source}, {result}, false)), expected);
    tTextPieces<char> pieces;
    for (size_t i = 0; i < result.size();) {
      // Result pieces are 1 to 40 bytes long at random; substr cuts the last one short at the end
      // of the text.
      const size_t size = random() % 40 + 1;
      pieces.push_back(std::string_view(result).substr(i, size));
      i += size;
    }
    EXPECT_EQ(Describe(FindProgramChange({source}, pieces, false)), expected);
  }
  // The counts of unchanged rounds out of 400 show that both answers were reached.
  EXPECT_GT(same, 40);  // the random texts reach both answers
  EXPECT_LT(same, 360);
}

}  // namespace
