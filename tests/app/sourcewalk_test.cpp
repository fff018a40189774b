// Collecting the files of a run from path arguments: the walk's order and its filters, ignore
// files and --exclude, links and loops, files reached twice, the problems it collects, and
// --files-from lists.
#include "app/SourceWalk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// A temporary folder that is the current folder while it lives, so that the paths of a test
// read as a user types them.
class Scratch {
 public:
  // Members start in declaration order, so the temporary folder exists before the current path is
  // saved. The destructor body restores the old current folder before folder_ is destroyed, so the
  // folder is never removed while it is the working folder.
  Scratch() : old_(fs::current_path()) { fs::current_path(folder_.Path()); }
  ~Scratch() { fs::current_path(old_); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  /// Writes the file, making its folders; a path ending in "/" makes an empty folder.
  void Write(const std::string& path, const std::string& bytes = "x") const {
    const fs::path file = folder_.File(path);
    // For a path such as "d/", the whole path becomes a folder and nothing is written. Otherwise
    // only the parent folders are made before the file is written.
    fs::create_directories(path.ends_with('/') ? file : file.parent_path());
    if (!path.ends_with('/')) folder_.Write(path, bytes);
  }
  void Make(const std::vector<std::string>& paths) const {
    for (const std::string& path : paths) Write(path);
  }
  void Link(const std::string& target, const std::string& link) const {
    fs::create_symlink(target, folder_.File(link));
  }

 private:
  TempFolder folder_;
  fs::path old_;
};

// The listed paths, then "path: message" for each problem.
std::vector<std::string> Described(const tWalkResult& result) {
  // Files come first and problems after, whatever order they were met in. An expected list
  // therefore names every found path before any problem, as when q/a.pas precedes p's problem in
  // the ignore-file cases.
  std::vector<std::string> lines;
  for (const tSourcePath& file : result.Files) lines.push_back(file.Path);
  for (const tWalkProblem& problem : result.Problems) lines.push_back(problem.Path + ": " + problem.Message);
  return lines;
}

std::vector<std::string> Collect(const std::vector<std::string>& arguments,
                                 const tWalkOptions& options = {}) {
  return Described(CollectSources(arguments, options));
}

TEST(SourceWalk, FoldersGiveTheirPascalSourcesInNameOrder) {
  Scratch tree;
  tree.Make({"src/b.pas", "src/a.PAS", "src/Z.dpr", "src/sub/c.Inc", "src/m.lpr", "src/n.DPK", "src/o.pp",
             "src/q.p", "src/x.txt", "src/y.pasx", "src/pas", "src/a.pas.bak", "src/sub2/d.pas"});
  const std::vector<std::string> names = {"Z.dpr", "a.PAS", "b.pas",     "m.lpr",     "n.DPK",
                                          "o.pp",  "q.p",   "sub/c.Inc", "sub2/d.pas"};
  // However the argument ends, a found path is the argument and the path below it.
  for (const std::string prefix : {"src", "src/", "src//", "./src"}) {
    std::vector<std::string> expected;
    for (const std::string& name : names)
      expected.push_back(std::string(prefix == "./src" ? "./src" : "src") + "/" + name);
    EXPECT_EQ(Collect({prefix}), expected) << prefix;
  }
  const tWalkResult result = CollectSources({"src"}, {});
  ASSERT_FALSE(result.Files.empty());
  // Files found by walking a folder are not marked Explicit, unlike the named files in the next
  // test.
  EXPECT_FALSE(result.Files[0].Explicit);
}

// The version-control folders and every folder whose name starts with a dot are passed over. The
// hidden file .hidden.pas is kept, and so is lowercase cvs, since only CVS matches. The link
// .shortcut adds nothing though it leads to .cache, while naming p/.cache directly walks it.
TEST(SourceWalk, HiddenAndVersionControlFoldersAreSkippedUnlessNamed) {
  Scratch tree;
  tree.Make({"p/.git/a.pas", "p/.hg/a.pas", "p/.svn/a.pas", "p/.bzr/a.pas", "p/CVS/a.pas", "p/_darcs/a.pas",
             "p/.cache/a.pas", "p/.hidden.pas", "p/cvs/a.pas"});
  tree.Link(".cache", "p/.shortcut");
  EXPECT_EQ(Collect({"p"}), (std::vector<std::string>{"p/.hidden.pas", "p/cvs/a.pas"}));
  EXPECT_EQ(Collect({"p/.cache"}), (std::vector<std::string>{"p/.cache/a.pas"}));
}

// A named file is taken even when its extension is not a Pascal one, the ignore file lists it, and
// --exclude matches it. "-" passes through as a path, and every result is Explicit.
TEST(SourceWalk, FileArgumentsAreAlwaysFormatted) {
  Scratch tree;
  tree.Make({"notes.txt", "gen/a.pas"});
  tree.Write(".talvexignore", "*.txt\ngen/\n");
  tWalkOptions options;
  options.Excludes = {"*.txt", "a.pas"};
  const tWalkResult result = CollectSources({"notes.txt", "gen/a.pas", "-"}, options);
  EXPECT_EQ(Described(result), (std::vector<std::string>{"notes.txt", "gen/a.pas", "-"}));
  for (const tSourcePath& file : result.Files) EXPECT_TRUE(file.Explicit) << file.Path;
}

// Files count as the same when they are one file on disk, not only when their paths match. So
// src/sub/hard.pas, a hard link of src/a.pas, is dropped, as are ./src/a.pas and the second "-".
// The first argument puts b.pas at the head, and the walk of src adds only what was not yet seen.
TEST(SourceWalk, AFileReachedTwiceIsListedOnceAtItsFirstPlace) {
  Scratch tree;
  tree.Make({"src/a.pas", "src/b.pas", "src/sub/c.pas"});
  ASSERT_EQ(::link("src/a.pas", "src/sub/hard.pas"), 0);
  EXPECT_EQ(Collect({"src/b.pas", "src", "src/a.pas", "./src/a.pas", "src/sub", "src", "-", "-"}),
            (std::vector<std::string>{"src/b.pas", "src/a.pas", "src/sub/c.pas", "-"}));
}

// The walk of src passes over again and deeper/up, which both lead back into src, and takes lib's
// file through src/lib. The argument lib then adds nothing, because that folder was already
// entered. alias.pas and zlink.pp name files already listed, and the dangling link neither lists a
// file nor reports a problem.
TEST(SourceWalk, LinksAreFollowedButNoFolderIsEnteredTwice) {
  Scratch tree;
  tree.Make({"src/a.pas", "src/deeper/", "lib/c.pas"});
  tree.Link(".", "src/again");          // a loop on the walked path
  tree.Link("..", "src/deeper/up");     // a loop from further down
  tree.Link("../lib", "src/lib");       // a folder elsewhere
  tree.Link("a.pas", "src/alias.pas");  // the same file by a second name
  tree.Link("nowhere.pas", "src/dangling.pas");
  tree.Link("../lib/c.pas", "src/zlink.pp");
  EXPECT_EQ(Collect({"src", "lib"}), (std::vector<std::string>{"src/a.pas", "src/lib/c.pas"}));
}

// A problem is reported under the path as given, trailing slash kept. A FIFO or device is refused
// as not a regular file whether it is named or found, but a walk filters by extension first, so
// src/pipe.txt draws no problem. A folder with no sources anywhere below it, like empty/, gives
// "no Pascal sources found".
TEST(SourceWalk, ProblemsAreCollectedAndTheWalkGoesOn) {
  Scratch tree;
  tree.Make({"src/a.pas", "empty/readme.txt", "empty/sub/"});
  ASSERT_EQ(::mkfifo("fifo", 0600), 0);
  ASSERT_EQ(::mkfifo("src/pipe.pas", 0600), 0);
  ASSERT_EQ(::mkfifo("src/pipe.txt", 0600), 0);
  EXPECT_EQ(Collect({"missing.pas", "empty/", "fifo", "/dev/null", "src", "src/a.pas/"}),
            (std::vector<std::string>{"src/a.pas", "missing.pas: No such file or directory",
                                      "empty/: no Pascal sources found", "fifo: not a regular file",
                                      "/dev/null: not a regular file", "src/pipe.pas: not a regular file",
                                      "src/a.pas/: Not a directory"}));
}

// Root can open the folder whatever its mode, so this test only means something for other users.
TEST(SourceWalk, AnUnreadableFolderIsReportedAndSkipped) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  Scratch tree;
  tree.Make({"src/a.pas", "src/locked/b.pas", "src/z.pas"});
  fs::permissions("src/locked", fs::perms::none);
  const std::vector<std::string> walked = Collect({"src"});
  const std::vector<std::string> named = Collect({"src/locked"});
  // Access is given back right after both walks, so the temporary folder can be removed
  // afterwards.
  fs::permissions("src/locked", fs::perms::owner_all);
  EXPECT_EQ(walked, (std::vector<std::string>{"src/a.pas", "src/z.pas", "src/locked: Permission denied"}));
  // Nothing found, but the reason is the one problem reported.
  EXPECT_EQ(named, (std::vector<std::string>{"src/locked: Permission denied"}));
}

TEST(SourceWalk, IgnoreFilesAndExcludes) {
  struct Case {
    const char* name;
    std::vector<std::string> sources;
    std::vector<std::pair<std::string, std::string>> ignoreFiles;  // path, text
    std::vector<std::string> arguments;
    std::vector<std::string> excludes;
    std::vector<std::string> expected;  // as Described
    // This defaults to true, so only the case that turns ignore files off sets it. With it false,
    // the .talvexignore line a.pas is disregarded and only --exclude b.pas drops a file.
    bool useIgnoreFiles = true;
  };
  // A trailing slash matches folders, and a leading slash anchors a pattern to the folder holding
  // the ignore file, or to the walked folder for --exclude. "!" takes a name back unless a folder
  // above it is already ignored. In the second case p ignores every .inc but p/sub takes a.inc
  // back, leaving only p/sub/a.inc. An --exclude of "!keep.inc" outranks the file's "*.inc".
  const Case cases[] = {
      {"the walked folder's own file",
       {"p/a.pas", "p/b.inc", "p/gen/c.pas", "p/sub/gen/d.pas"},
       {{"p/.talvexignore", "*.inc\ngen/\n"}},
       {"p"},
       {},
       {"p/a.pas"}},
      {"a deeper file takes precedence",
       {"p/a.inc", "p/sub/a.inc", "p/sub/b.inc"},
       {{"p/.talvexignore", "*.inc\n"}, {"p/sub/.talvexignore", "!a.inc\n"}},
       {"p"},
       {},
       {"p/sub/a.inc"}},
      {"a sub-folder's file holds only below it",
       {"p/a/x.pas", "p/b/x.pas"},
       {{"p/a/.talvexignore", "x.pas\n"}},
       {"p"},
       {},
       {"p/b/x.pas"}},
      {"nothing below an ignored folder comes back",
       {"p/a.pas", "p/build/keep.pas"},
       {{"p/.talvexignore", "build/\n!build/keep.pas\n"}},
       {"p"},
       {},
       {"p/a.pas"}},
      {"the ignore file of a folder above the walked one",
       {"p/src/a.pas", "p/src/gen/b.pas"},
       {{"p/.talvexignore", "/src/gen/\n"}},
       {"p/src"},
       {},
       {"p/src/a.pas"}},
      {"a folder named on the command line is walked though ignored",
       {"p/gen/a.pas"},
       {{"p/.talvexignore", "gen/\n"}},
       {"p/gen"},
       {},
       {"p/gen/a.pas"}},
      {"one argument's ignore file does not reach the next",
       {"p/a.pas", "q/a.pas"},
       {{"p/.talvexignore", "a.pas\n"}},
       {"p", "q"},
       {},
       {"q/a.pas", "p: no Pascal sources found"}},
      {"--exclude reads as a line of the walked folder",
       {"p/top.pas", "p/sub/top.pas", "p/sub/gen/a.pas"},
       {},
       {"p"},
       {"/top.pas", "gen/"},
       {"p/sub/top.pas"}},
      {"--exclude comes before ignore files",
       {"p/keep.inc", "p/x.inc"},
       {{"p/.talvexignore", "*.inc\n"}},
       {"p"},
       {"!keep.inc"},
       {"p/keep.inc"}},
      {"--exclude without ignore files",
       {"p/a.pas", "p/b.pas", "p/c.pas"},
       {{"p/.talvexignore", "a.pas\n"}},
       {"p"},
       {"b.pas"},
       {"p/a.pas", "p/c.pas"},
       false},
      {"everything left out",
       {"p/a.pas"},
       {{"p/.talvexignore", "*.pas\n"}},
       {"p"},
       {},
       {"p: no Pascal sources found"}},
  };
  // Each case walks a fresh tree in its own current folder, so no ignore file carries over between
  // cases.
  for (const Case& c : cases) {
    Scratch tree;
    tree.Make(c.sources);
    for (const auto& [path, text] : c.ignoreFiles) tree.Write(path, text);
    tWalkOptions options;
    options.Excludes = c.excludes;
    options.UseIgnoreFiles = c.useIgnoreFiles;
    EXPECT_EQ(Collect(c.arguments, options), c.expected) << c.name;
  }
}

// An ignore file that cannot be read becomes a problem of its own, yet the walk still lists the
// folder's sources.
TEST(SourceWalk, AnUnreadableIgnoreFileIsReported) {
  Scratch tree;
  tree.Make({"p/a.pas", "p/.talvexignore/"});
  EXPECT_EQ(Collect({"p"}), (std::vector<std::string>{"p/a.pas", "p/.talvexignore: Is a directory"}));
}

TEST(SourceWalk, FilesFromLists) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;  // the paths, then "source:line: message"
  };
  // A CR before LF is dropped, but "e\rf.pas" stays one line and is refused for its control
  // character. Whitespace-only lines are skipped, while a path's own leading and trailing spaces
  // are kept. The junk case is a std::string literal, so its embedded NUL does not end the text.
  const Case cases[] = {
      {"LF lines", "a.pas\nsrc/b.pas\n", {"a.pas", "src/b.pas"}},
      {"CR LF lines, no end of line at the end", "a.pas\r\nb.pas", {"a.pas", "b.pas"}},
      {"blank lines", "\n  \na.pas\n\t\n\r\n", {"a.pas"}},
      {"spaces inside a path stay", " my unit.pas \n", {" my unit.pas "}},
      {"a byte order mark",
       "\xEF\xBB\xBF"
       "a.pas\n",
       {"a.pas"}},
      {"UTF-8 names", "\xC3\xA9t\xC3\xA9.pas\n", {"\xC3\xA9t\xC3\xA9.pas"}},
      {"junk lines by number",
       "a.pas\nb\0.pas\nc.pas\nd\x01.pas\ne\rf.pas\n"s,
       {"a.pas", "c.pas", "list:2: a NUL byte in the line", "list:4: a control character in the line",
        "list:5: a control character in the line"}},
  };
  for (const Case& c : cases) {
    // The second argument names the list in problem paths, which read "list:N", with N counting
    // every line from 1, blank and refused lines included.
    const tListedPaths list = ParseFilesFrom(c.bytes, "list");
    std::vector<std::string> got = list.Paths;
    for (const tWalkProblem& problem : list.Problems) got.push_back(problem.Path + ": " + problem.Message);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(SourceWalk, FilesFromAFile) {
  Scratch tree;
  tree.Write("list.txt", "a.pas\r\nb\x02.pas\r\n");
  const tListedPaths list = ReadFilesFrom("list.txt");
  EXPECT_EQ(list.Paths, (std::vector<std::string>{"a.pas"}));
  ASSERT_EQ(list.Problems.size(), 1u);
  // Problems from a list read from disk carry the file's name and the line number, counted over
  // its CR LF lines.
  EXPECT_EQ(list.Problems[0].Path, "list.txt:2");

  // A list that cannot be opened gives no paths and exactly one problem, under the bare name with
  // no line number.
  const tListedPaths missing = ReadFilesFrom("missing.txt");
  EXPECT_TRUE(missing.Paths.empty());
  ASSERT_EQ(missing.Problems.size(), 1u);
  EXPECT_EQ(missing.Problems[0].Path + ": " + missing.Problems[0].Message,
            "missing.txt: No such file or directory");
}

}  // namespace
