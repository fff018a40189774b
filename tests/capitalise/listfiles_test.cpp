// The capitalisation list's files: public lists, the private list read, merged and written back
// beside the source, the folders searched, the names that are not followed out of their folder,
// and the guards on what is read and written.
#include "capitalise/ListFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "capitalise/UnitCapitalise.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;

String U(const fs::path& path) { return FromUtf8(path.string()); }
String U(const std::string& s) { return FromUtf8(s); }
String Folder(const TempFolder& folder) { return U(folder.Path().string() + "/"); }
String Real(const fs::path& path) { return U(fs::canonical(path)); }

StringList Feed(tCapitalisation& list, std::initializer_list<const char16_t*> words) {
  StringList out;
  for (const char16_t* w : words) out.push_back(list.CapitaliseWord(w, true));
  return out;
}

// Each test has a source folder and runs in another folder as the current folder, which no list
// name may reach; the lists' warnings are collected instead of printed.
class ListFiles : public ::testing::Test {
 protected:
  ListFiles() : oldFolder_(fs::current_path()) { fs::current_path(cwd_.Path()); }
  ~ListFiles() override { fs::current_path(oldFolder_); }

  TempFolder cwd_;
  TempFolder src_;
  StringList warnings_;
  /// A list for a source in src_, its warnings collected in warnings_.
  void SetUp(tCapitalisation& list) {
    list.SetSourceFolder(Folder(src_));
    list.SetWarningSink([this](const String& w) { warnings_.push_back(w); });
  }

 private:
  fs::path oldFolder_;
};

TEST_F(ListFiles, PublicListAddsUnknownWordsAndOverridesOnlyWithPriority) {
  struct Case {
    const char* name;
    String pragmaName;
    bool priority;
    StringList expected;  // "begin", "uses", "myvar"
  };
  src_.Write("Keywords.cap", "BEGIN\r\nUses\r\n  MYVAR \r\n");
  fs::create_directory(src_.File("lists"));
  src_.Write("lists/Keywords.cap", "BEGIN\r\nUSES\r\n");
  const Case cases[] = {
      {"without priority", u"Keywords.cap", false, {u"Begin", u"Uses", u"MyVar"}},
      {"with priority", u"Keywords.cap", true, {u"BEGIN", u"Uses", u"MYVAR"}},
      {"in a sub-folder of the source's folder", u"lists/Keywords.cap", false, {u"Begin", u"USES", u"MyVar"}},
      {"no such file", u"Other.cap", true, {u"Begin", u"uses", u"MyVar"}},
      {"a bad word after the comma names no file",
       u"Keywords.cap, first",
       false,
       {u"Begin", u"uses", u"MyVar"}},
      {"empty name", u"", false, {u"Begin", u"uses", u"MyVar"}},
  };
  for (const Case& c : cases) {
    tCapitalisation list;
    SetUp(list);
    list.Add(u"Begin");
    list.CapitaliseWord(u"MyVar", true);
    list.LoadPublic(c.pragmaName, c.priority);
    EXPECT_EQ(Feed(list, {u"begin", u"uses", u"myvar"}), c.expected) << c.name;
  }
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(ListFiles, WordsThatAPublicListKnowsLeaveThePrivateList) {
  src_.Write("Common.cap", "myvar\r\nShared\r\n");
  tCapitalisation list;
  SetUp(list);
  list.UsePrivate(u"Unit1.cap");
  Feed(list, {u"MyVar", u"Local", u"shared"});
  list.LoadPublic(u"Common.cap", false);
  EXPECT_EQ(list.PrivateList()->ToStringList(), StringList{u"Local"});
}

TEST_F(ListFiles, PrivateFileIsMergedAndWrittenBackBesideTheSource) {
  src_.Write("Unit1.pas", "program Unit1;\r\n");
  src_.Write("Unit1.cap", "\r\nBegin\r\nMyVar\r\nzulu\r\n");
  cwd_.Write("Unit1.cap", "MYVAR\r\n");
  tCapitalisation list;
  SetUp(list);
  list.Add(u"BEGIN");
  list.SetSourceFileName(u"Unit1.pas");
  list.UsePrivate(list.DefaultPrivateName());
  EXPECT_EQ(list.PrivateName(), u"Unit1.pas");
  EXPECT_EQ(list.PrivateList()->ToStringList(), (StringList{u"MyVar", u"zulu"}));
  EXPECT_EQ(Feed(list, {u"myvar", u"begin", u"Omega", u"alpha", u"ZULU", u"Kilo"}),
            (StringList{u"MyVar", u"BEGIN", u"Omega", u"alpha", u"zulu", u"Kilo"}));
  list.WritePrivateList();
  EXPECT_EQ(list.PrivateList(), nullptr);
  EXPECT_EQ(src_.Read("Unit1.cap"), "alpha\r\nKilo\r\nMyVar\r\nOmega\r\nzulu\r\n");
  EXPECT_EQ(src_.Read("Unit1.pas"), "program Unit1;\r\n");
  EXPECT_EQ(cwd_.Read("Unit1.cap"), "MYVAR\r\n");
  EXPECT_TRUE(warnings_.empty());
}

// The run that owns a list may have failed: only WritePrivateList writes.
TEST_F(ListFiles, ListGoingAwayWritesNothing) {
  src_.Write("Unit1.cap", "Old\r\n");
  {
    tCapitalisation list;
    SetUp(list);
    list.UsePrivate(u"Unit1.cap");
    Feed(list, {u"New"});
  }
  EXPECT_EQ(src_.Read("Unit1.cap"), "Old\r\n");
}

// A hand-edited file out of order keeps its order; new words are placed by a walk down from
// where the word goes in the main list.
TEST_F(ListFiles, PrivateFileOutOfOrderKeepsItsOrder) {
  src_.Write("Unit1.cap", "Golf\r\nIndia\r\nEcho\r\n");
  tCapitalisation list;
  SetUp(list);
  list.UsePrivate(u"Unit1.cap");
  Feed(list, {u"Kilo", u"Fox"});
  EXPECT_EQ(list.PrivateList()->ToStringList(), (StringList{u"Fox", u"Golf", u"India", u"Echo", u"Kilo"}));
}

TEST_F(ListFiles, PrivateFileWithRepeatedWordsKeepsTheLastForm) {
  src_.Write("Unit1.cap", "Twice\r\nTWICE\r\n");
  tCapitalisation list;
  SetUp(list);
  list.UsePrivate(u"Unit1.cap");
  EXPECT_EQ(list.CapitaliseWord(u"twice", true), u"TWICE");
  EXPECT_EQ(list.PrivateList()->ToStringList(), StringList{u"TWICE"});
}

TEST_F(ListFiles, SecondPrivatePragmaLoadsLikePublicWithoutPriority) {
  src_.Write("First.cap", "FirstWord\r\n");
  src_.Write("Second.cap", "SecondWord\r\nFIRSTWORD\r\n");
  src_.Write("Second.pas", "SourceLine\r\n");
  tCapitalisation list;
  SetUp(list);
  list.UsePrivate(u"First.cap");
  list.UsePrivate(u"Second.pas");
  EXPECT_EQ(list.PrivateName(), u"First.cap");
  EXPECT_EQ(Feed(list, {u"firstword", u"secondword", u"sourceline"}),
            (StringList{u"FirstWord", u"SecondWord", u"sourceline"}));
  EXPECT_EQ(list.PrivateList()->ToStringList(), (StringList{u"sourceline"}));
}

// A pragma in Unit1.pp must not read the source as a word list, nor write a list over it.
TEST_F(ListFiles, EveryPascalSourceExtensionStandsForItsCapFile) {
  for (const char* ext : {".pas", ".PAS", ".pp", ".p", ".inc", ".Dpr", ".lpr", ".dpk"}) {
    const std::string source = std::string("Unit1") + ext;
    src_.Write(source, "Known\r\n");
    src_.Write("Unit1.cap", "Known\r\n");
    tCapitalisation list;
    SetUp(list);
    list.UsePrivate(U(source));
    EXPECT_EQ(Feed(list, {u"KNOWN", u"Fresh"}), (StringList{u"Known", u"Fresh"})) << ext;
    list.WritePrivateList();
    EXPECT_EQ(src_.Read(source), "Known\r\n") << ext;
    EXPECT_EQ(src_.Read("Unit1.cap"), "Fresh\r\nKnown\r\n") << ext;
    fs::remove(src_.File(source));
  }
  EXPECT_EQ(capitalise::PrivateListFileName(u"a.b/Unit1"), u"a.b/Unit1");
  EXPECT_EQ(capitalise::PrivateListFileName(u"Unit1.txt"), u"Unit1.txt");
}

// The private list is written only to a ".cap" file: the name comes from the source.
TEST_F(ListFiles, PrivateListIsWrittenOnlyToCapFiles) {
  struct Case {
    std::string name;  // relative to the source folder
    bool written;
  };
  const Case cases[] = {
      {"profile", false},
      {"notes.txt", false},
      {"Words.CAP", true},
      {"Words.cap", true},
  };
  for (const Case& c : cases) {
    src_.Write(c.name, "untouched\r\n");
    warnings_.clear();
    tCapitalisation list;
    SetUp(list);
    list.UsePrivate(U(c.name));
    list.CapitaliseWord(u"NewWord", true);
    list.WritePrivateList();
    EXPECT_EQ(src_.Read(c.name), c.written ? "NewWord\r\nuntouched\r\n" : "untouched\r\n") << c.name;
    if (c.written) {
      EXPECT_TRUE(warnings_.empty()) << c.name;
    } else {
      EXPECT_EQ(warnings_, StringList{u"private list \"" + U(c.name) + u"\" not written to \"" +
                                      Real(src_.File(c.name)) + u"\": only .cap files are written"})
          << c.name;
    }
  }
}

TEST_F(ListFiles, PrivateListWithoutATargetIsDroppedQuietly) {
  for (const String& name : {String(), String(u"nonexistent/folder/Unit1.cap")}) {
    tCapitalisation list;
    SetUp(list);
    list.UsePrivate(name);
    list.CapitaliseWord(u"NewWord", true);
    EXPECT_NO_THROW(list.WritePrivateList());
    EXPECT_EQ(list.PrivateList(), nullptr);
  }
  EXPECT_TRUE(warnings_.empty());
  EXPECT_FALSE(src_.Exists("nonexistent"));
}

// A name leads to a file inside the folder it is looked for in, its sub-folders included, and
// never out of it: not by an absolute name, not by "..", not through a symbolic link.
TEST_F(ListFiles, ListNamesStayInsideTheirFolder) {
  struct Case {
    std::string name;
    std::string found;   // FindListFile: relative to the source's folder; "" none; "!" refused
    std::string privat;  // PrivateListPath, the same way
  };
  const std::string outside = fs::canonical(cwd_.Path()).string();
  const std::string up = "../" + cwd_.Path().filename().string();
  cwd_.Write("out.cap", "Out\r\n");
  src_.Write("Unit1.cap", "");
  fs::create_directory(src_.File("sub"));
  src_.Write("sub/in.cap", "");
  fs::create_symlink("sub/in.cap", src_.File("link-in.cap"));
  fs::create_symlink(outside + "/out.cap", src_.File("link-out.cap"));
  fs::create_directory_symlink(outside, src_.File("linkdir"));
  const Case cases[] = {
      {"Unit1.cap", "Unit1.cap", "Unit1.cap"},
      {"sub/in.cap", "sub/in.cap", "sub/in.cap"},
      {"sub/../Unit1.cap", "Unit1.cap", "Unit1.cap"},
      {"link-in.cap", "sub/in.cap", "link-in.cap"},  // the link itself is refused when read
      {"New.cap", "", "New.cap"},
      {"sub/New.cap", "", "sub/New.cap"},
      {"missing/New.cap", "", ""},
      {"sub/..", "", "!"},
      {up + "/out.cap", "!", "!"},
      {outside + "/out.cap", "!", "!"},
      {"/dev/zero", "!", "!"},
      {"link-out.cap", "!", "link-out.cap"},  // the link itself is refused when read
      {"linkdir/out.cap", "!", "!"},
      {"linkdir/New.cap", "", "!"},
      {"Unit1\n.cap", "!", "!"},
  };
  const String folder = Folder(src_);
  const String real = Real(src_.Path()) + u"/";
  auto expected = [&](const std::string& e) { return e == "!" || e.empty() ? String() : real + U(e); };
  for (const Case& c : cases) {
    const capitalise::tListFile found = capitalise::FindListFile(folder, U(c.name));
    EXPECT_EQ(found.Path, expected(c.found)) << c.name;
    EXPECT_EQ(found.Refusal.empty(), c.found != "!") << c.name << ": " << ToUtf8(found.Refusal);
    const capitalise::tListFile privat = capitalise::PrivateListPath(folder, U(c.name));
    EXPECT_EQ(privat.Path, expected(c.privat)) << c.name;
    EXPECT_EQ(privat.Refusal.empty(), c.privat != "!") << c.name << ": " << ToUtf8(privat.Refusal);
  }
}

// What a pragma cannot use is told once and left alone: nothing outside the source's folder is
// read or written, a link or a FIFO is neither read (without waiting) nor replaced.
TEST_F(ListFiles, RefusedListsAreToldAndLeftAlone) {
  struct Case {
    const char* name;
    bool isPrivate;
    std::string listName;
    std::string warning;
  };
  const std::string outside = fs::canonical(cwd_.Path()).string();
  const std::string src = fs::canonical(src_.Path()).string();
  const std::string absolute =
      "not used: an absolute name is not followed; name a list relative to the source's folder";
  cwd_.Write("out.cap", "OUT\r\n");
  fs::create_symlink(outside + "/out.cap", src_.File("link.cap"));
  ASSERT_EQ(::mkfifo(src_.File("fifo.cap").c_str(), 0600), 0);
  const Case cases[] = {
      {"public, absolute", false, outside + "/out.cap", "list \"" + outside + "/out.cap\" " + absolute},
      {"public, through a link", false, "link.cap",
       "list \"link.cap\" not used: it leads out of \"" + src_.Path().string() + "/\""},
      {"public, a FIFO", false, "fifo.cap",
       "list \"fifo.cap\" not read: \"" + src + "/fifo.cap\" is not a regular file"},
      {"private, absolute", true, outside + "/out.cap",
       "private list \"" + outside + "/out.cap\" " + absolute},
      {"private, a link", true, "link.cap",
       "private list \"link.cap\" not used: \"" + src + "/link.cap\" is a symbolic link"},
      {"private, a FIFO", true, "fifo.cap",
       "private list \"fifo.cap\" not used: \"" + src + "/fifo.cap\" is not a regular file"},
  };
  for (const Case& c : cases) {
    warnings_.clear();
    tCapitalisation list;
    SetUp(list);
    if (c.isPrivate) {
      list.UsePrivate(U(c.listName));
    } else {
      list.LoadPublic(U(c.listName), true);
    }
    EXPECT_EQ(Feed(list, {u"out"}), StringList{u"out"}) << c.name;
    list.WritePrivateList();
    EXPECT_EQ(warnings_, StringList{U(c.warning)}) << c.name;
    EXPECT_EQ(cwd_.Read("out.cap"), "OUT\r\n") << c.name;
    EXPECT_TRUE(fs::is_symlink(src_.File("link.cap"))) << c.name;
    EXPECT_TRUE(fs::is_fifo(src_.File("fifo.cap"))) << c.name;
  }
}

// Without a folder of its own (the editor's sample, standard input without a path) a text reads
// lists only from the program's folder and keeps no private list; never the current folder's.
TEST_F(ListFiles, TextWithoutAFolderUsesNoListOfTheCurrentFolder) {
  cwd_.Write("Words.cap", "WORD\r\n");
  cwd_.Write("Unit1.cap", "WORD\r\n");
  tCapitalisation list;
  list.SetWarningSink([this](const String& w) { warnings_.push_back(w); });
  list.SetSourceFolder(String());
  list.LoadPublic(u"Words.cap", true);
  list.UsePrivate(u"Unit1.cap");
  EXPECT_EQ(Feed(list, {u"word"}), StringList{u"word"});
  list.WritePrivateList();
  EXPECT_EQ(cwd_.Read("Unit1.cap"), "WORD\r\n");
  EXPECT_EQ(warnings_,
            (StringList{u"list \"Words.cap\" not found: the text has no folder of its own",
                        u"private list \"Unit1.cap\" not kept: the text has no folder of its own"}));
}

TEST_F(ListFiles, FoldersIgnoreRepeatsAndFindTheFirstFile) {
  tPathList folders;
  const String a = Folder(cwd_);
  const String b = Folder(src_);
  EXPECT_EQ(folders.Add(a), 0);
  EXPECT_EQ(folders.Add(b), 1);
  EXPECT_EQ(folders.Add(b), 1);
  EXPECT_EQ(folders.Add(b.substr(0, b.size() - 1)), 1);
  EXPECT_EQ(folders.Add(u""), -1);  // the current folder is never searched
  EXPECT_EQ(folders.Strings(), (StringList{a, b}));

  tPathList upper;
  upper.Add(u"/Some/Folder/");
  EXPECT_EQ(upper.Add(u"/some/FOLDER"), 0);
  EXPECT_EQ(upper.Count(), 1);

  src_.Write("List.cap", "");
  EXPECT_EQ(folders.FindFile(u"List.cap").Path, Real(src_.File("List.cap")));
  cwd_.Write("List.cap", "");
  EXPECT_EQ(folders.FindFile(u"List.cap").Path, Real(cwd_.File("List.cap")));
  const capitalise::tListFile missing = folders.FindFile(u"Missing.cap");
  EXPECT_TRUE(missing.Path.empty() && missing.Refusal.empty());
  EXPECT_FALSE(folders.FindFile(u"/").Refusal.empty());
  EXPECT_TRUE(tPathList().FindFile(u"List.cap").Path.empty());
}

TEST_F(ListFiles, NewListSearchesTheProgramFolder) {
  tCapitalisation list;
  ASSERT_EQ(list.Folders().Count(), 1);
  EXPECT_EQ(list.Folders()[0], U(fs::read_symlink("/proc/self/exe").parent_path().string() + "/"));
}

}  // namespace
