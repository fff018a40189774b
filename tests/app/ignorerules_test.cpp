// Ignore rules in gitignore syntax: globs, the lines of one ignore file (comments, escapes,
// negation, anchoring, folders only), files at several folder levels, and the --exclude globs.
#include "app/IgnoreRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(IgnoreRules, Globs) {
  struct Case {
    const char* glob;
    const char* text;
    bool expected;
  };
  // Malformed globs match nothing, not even their own text: an unclosed "[abc", an unknown class
  // "[:nosuch:]" and a trailing backslash all give false. A "]" first in a class is a literal, and
  // "!" and "^" both negate a class.
  const Case cases[] = {
      {"a.pas", "a.pas", true},
      {"a.pas", "a.pa", false},
      {"*.pas", "unit.pas", true},
      {"*.pas", "src/unit.pas", false},  // a star stays within a name
      {"src/*", "src/a/b", false},
      {"src/*", "src/a", true},
      {"*a*b*c*", "xaybzc", true},
      {"*a*b*c*d", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaabbbbbbbbbbbbbbbbc", false},
      {"?.pas", "a.pas", true},
      {"?.pas", "ab.pas", false},
      {"a?b", "a/b", false},
      {"[abc].pas", "b.pas", true},
      {"[abc].pas", "d.pas", false},
      {"[a-c]x", "cx", true},
      {"[!a-c]x", "cx", false},
      {"[^a-c]x", "dx", true},
      {"[]a]", "]", true},
      {"[!]a]", "]", false},
      {"[a-]", "-", true},
      {"[\\]]", "]", true},
      {"[[:digit:]][[:upper:]]", "7Q", true},
      {"[[:digit:]][[:upper:]]", "7q", false},
      {"[[:nosuch:]]", "a", false},
      {"a[/]b", "a/b", false},  // a bracket never matches a slash
      {"[abc", "[abc", false},  // an unclosed bracket matches nothing
      {"\\*.pas", "*.pas", true},
      {"\\*.pas", "a.pas", false},
      {"a\\", "a\\", false},  // a trailing backslash escapes nothing
      {"**", "a/b/c.pas", true},
      {"**/gen", "gen", true},
      {"**/gen", "a/b/gen", true},
      {"**/gen", "a/bgen", false},
      {"gen/**", "gen/a/b.pas", true},
      {"gen/**", "gen", false},
      {"a/**/b", "a/b", true},
      {"a/**/b", "a/x/y/b", true},
      {"a/**/b", "a/xb", false},
      {"a**b", "axyb", true},  // "**" not between slashes is one star
      {"a**b", "a/b", false},
      {"**a", "x/a", false},
  };
  // The glob and the text go into the failure message, so a failing row can be found among the
  // others.
  for (const Case& c : cases)
    EXPECT_EQ(GlobMatches(c.glob, c.text), c.expected) << c.glob << " on " << c.text;
}

// One case holds the whole text of a single ignore file and one entry to test against it alone.
struct RuleCase {
  const char* name;
  const char* ignoreFile;
  const char* path;  // relative to the ignore file's folder
  bool isFolder;
  bool expected;
};

// Each case gets a fresh tIgnoreRules, so no rules carry over from one case to the next. The file
// is pushed at folder "", so each case's path is read relative to that folder.
void ExpectRules(const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    tIgnoreRules rules;
    rules.PushFile("", c.ignoreFile);
    EXPECT_EQ(rules.IsIgnoredEntry(c.path, c.isFolder), c.expected) << c.name << ": " << c.path;
  }
}

// A slash at the start or in the middle anchors a pattern to the ignore file's folder. With no
// such slash, a pattern matches the last name at any depth. A trailing slash limits a pattern to
// folders. Among the lines that match, the last one decides, so "!keep.pas" placed before "*.pas"
// takes nothing back.
TEST(IgnoreRules, LinesOfAnIgnoreFile) {
  ExpectRules({
      {"a comment", "#a.pas\n", "#a.pas", false, false},
      {"an escaped hash", "\\#a.pas\n", "#a.pas", false, true},
      {"blank lines", "\n   \n\na.pas\n\n", "a.pas", false, true},
      {"trailing spaces are trimmed", "a.pas   \n", "a.pas", false, true},
      {"an escaped trailing space stays", "a\\ \n", "a ", false, true},
      {"leading spaces stay", "  a.pas\n", "a.pas", false, false},
      {"CR LF lines", "x.inc\r\na.pas\r\n", "a.pas", false, true},
      {"a byte order mark",
       "\xEF\xBB\xBF"
       "a.pas\n",
       "a.pas", false, true},
      {"no newline at the end", "x.inc\na.pas", "a.pas", false, true},
      {"matching is by case", "*.PAS\n", "a.pas", false, false},
      {"negation takes a path back", "*.pas\n!keep.pas\n", "keep.pas", false, false},
      {"negation leaves the others", "*.pas\n!keep.pas\n", "other.pas", false, true},
      {"the last match decides", "!keep.pas\n*.pas\n", "keep.pas", false, true},
      {"an escaped bang", "\\!bang.pas\n", "!bang.pas", false, true},
      {"a lone bang is nothing", "!\n", "a.pas", false, false},
      {"a name matches at any depth", "gen\n", "src/deep/gen", true, true},
      {"a name pattern matches the last name only", "src\n", "src/a.pas", false, false},
      {"a leading slash anchors", "/gen\n", "gen", true, true},
      {"an anchored pattern is not found deeper", "/gen\n", "src/gen", true, false},
      {"a middle slash anchors", "doc/api\n", "doc/api", true, true},
      {"a middle slash anchors, deeper", "doc/api\n", "src/doc/api", true, false},
      {"a star stays within a name", "src/*.pas\n", "src/sub/a.pas", false, false},
      {"a trailing slash means a folder", "build/\n", "src/build", true, true},
      {"a trailing slash means no file", "build/\n", "build", false, false},
      {"a folder-only negation", "*.d\n!*.d/\n", "x.d", true, false},
      {"leading **", "**/gen/*.pas\n", "a/b/gen/x.pas", false, true},
      {"trailing **", "gen/**\n", "gen/a/b.pas", false, true},
      {"trailing ** is not the folder", "gen/**\n", "gen", true, false},
      {"middle ** of no folder", "a/**/b.pas\n", "a/b.pas", false, true},
      {"a class", "unit[0-9].pas\n", "unit7.pas", false, true},
      {"a negated class", "unit[!0-9].pas\n", "unit7.pas", false, false},
  });
}

// The file of /r/sub is pushed after the file of /r. Its "!keep.inc" takes back what "*.inc"
// ignores, but only below /r/sub, so /r/keep.inc stays ignored. Each "/gen/" is anchored in its
// own file's folder: /r/gen and /r/sub/gen are ignored, /r/other/gen is not. Paths outside /r, and
// /r itself, match nothing.
TEST(IgnoreRules, DeeperFilesTakePrecedence) {
  tIgnoreRules rules;
  rules.PushFile("/r", "*.inc\n/gen/\n");
  rules.PushFile("/r/sub", "!keep.inc\n/gen/\n");
  struct Case {
    const char* path;
    bool isFolder;
    bool expected;
  } const cases[] = {
      {"/r/a.inc", false, true},     {"/r/sub/keep.inc", false, false},
      {"/r/sub/x.inc", false, true}, {"/r/keep.inc", false, true},
      {"/r/gen", true, true},        {"/r/sub/gen", true, true},
      {"/r/other/gen", true, false}, {"/elsewhere/a.inc", false, false},
      {"/r", true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(rules.IsIgnoredEntry(c.path, c.isFolder), c.expected) << c.path;

  // PopFile removes the file pushed last, the one for /r/sub. Its negation and its own "/gen/" go
  // with it: keep.inc falls back to the outer "*.inc", and the outer "/gen/" does not reach
  // /r/sub/gen.
  rules.PopFile();
  EXPECT_TRUE(rules.IsIgnoredEntry("/r/sub/keep.inc", false));
  EXPECT_FALSE(rules.IsIgnoredEntry("/r/sub/gen", true));
}

// The globs given to SetExcludes are read as lines of a file in /r. As the cases show, they take
// precedence over the ignore file of /r in both directions: they can ignore a path that the file
// takes back, and take back a path that the file ignores.
TEST(IgnoreRules, ExcludeGlobsReadAsLinesOfTheWalkedFolderAndComeFirst) {
  tIgnoreRules rules;
  rules.PushFile("/", "tmp/\n");
  rules.PushFile("/r", "*.inc\n!*.pas\n");
  rules.SetExcludes("/r", {"/top.pas", "!keep.inc", "", "#top.pas"});
  struct Case {
    const char* path;
    bool isFolder;
    bool expected;
  } const cases[] = {
      {"/r/top.pas", false, true},       // the excludes win over the ignore file's "!*.pas"
      {"/r/sub/top.pas", false, false},  // anchored at the walked folder
      {"/r/keep.inc", false, false},     // and take back what an ignore file leaves out
      {"/r/other.inc", false, true},
      {"/r/#top.pas", false, false},  // a glob that reads as a comment does nothing
      {"/tmp", true, true},           // an ignore file at the file-system root counts too
  };
  for (const Case& c : cases) EXPECT_EQ(rules.IsIgnoredEntry(c.path, c.isFolder), c.expected) << c.path;
}

// IsIgnoredEntry judges the path on its own, so "!build/keep.pas" takes it back. IsIgnored still
// reports it as ignored because its folder build is ignored.
TEST(IgnoreRules, NothingBelowAnIgnoredFolderComesBack) {
  tIgnoreRules rules;
  rules.PushFile("/r", "build/\n!build/keep.pas\n");
  // The entry on its own is taken back, as a walk that never enters build/ never asks.
  EXPECT_FALSE(rules.IsIgnoredEntry("/r/build/keep.pas", false));
  EXPECT_TRUE(rules.IsIgnored("/r/build/keep.pas", false));
  EXPECT_TRUE(rules.IsIgnored("/r/build", true));
  // "build/" matches no name on this path, so the file is not ignored.
  EXPECT_FALSE(rules.IsIgnored("/r/src/keep.pas", false));
}

}  // namespace
