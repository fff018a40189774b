// The capitalisation list's files: public lists, the private list read, merged and written back,
// the folders searched, and the two guards on private list names.
#include "capitalise/ListFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "capitalise/UnitCapitalise.h"
#include "tests/TempFolder.h"

namespace {

String U(const std::filesystem::path& path) { return FromUtf8(path.string()); }
String U(const std::string& s) { return FromUtf8(s); }
String Folder(const TempFolder& folder) { return U(folder.Path().string() + "/"); }

StringList Feed(tCapitalisation& list, std::initializer_list<const char16_t*> words) {
  StringList out;
  for (const char16_t* w : words) out.push_back(list.CapitaliseWord(w, true));
  return out;
}

// Runs each test in its own temporary folder as the current folder (private lists are read
// against it), and collects the warnings instead of printing them.
class ListFiles : public ::testing::Test {
 protected:
  ListFiles() : oldFolder_(std::filesystem::current_path()) {
    std::filesystem::current_path(cwd_.Path());
  }
  ~ListFiles() override {
    std::filesystem::current_path(oldFolder_);
  }

  TempFolder cwd_;
  TempFolder src_;
  StringList warnings_;
  /// Collects a list's warnings in warnings_ instead of printing them.
  void Listen(tCapitalisation& list) {
    list.SetWarningSink([this](const String& w) { warnings_.push_back(w); });
  }

 private:
  std::filesystem::path oldFolder_;
};

TEST_F(ListFiles, PublicListAddsUnknownWordsAndOverridesOnlyWithPriority) {
  struct Case {
    const char* name;
    String pragmaName;
    bool priority;
    StringList expected;  // "begin", "uses", "myvar"
  };
  src_.Write("Keywords.cap", "BEGIN\r\nUses\r\n  MYVAR \r\n");
  const Case cases[] = {
      {"without priority", u"Keywords.cap", false, {u"Begin", u"Uses", u"MyVar"}},
      {"with priority", u"Keywords.cap", true, {u"BEGIN", u"Uses", u"MYVAR"}},
      {"no such file", u"Other.cap", true, {u"Begin", u"uses", u"MyVar"}},
      {"a bad word after the comma names no file",
       u"Keywords.cap, first",
       false,
       {u"Begin", u"uses", u"MyVar"}},
      {"empty name", u"", false, {u"Begin", u"uses", u"MyVar"}},
  };
  for (const Case& c : cases) {
    tCapitalisation list;
    list.Folders().Add(Folder(src_));
    list.Add(u"Begin");
    list.CapitaliseWord(u"MyVar", true);
    list.LoadPublic(c.pragmaName, c.priority);
    EXPECT_EQ(Feed(list, {u"begin", u"uses", u"myvar"}), c.expected) << c.name;
  }
}

TEST_F(ListFiles, WordsThatAPublicListKnowsLeaveThePrivateList) {
  src_.Write("Common.cap", "myvar\r\nShared\r\n");
  tCapitalisation list;
  list.Folders().Add(Folder(src_));
  list.UsePrivate(U(src_.File("Unit1.cap")));
  Feed(list, {u"MyVar", u"Local", u"shared"});
  list.LoadPublic(u"Common.cap", false);
  EXPECT_EQ(list.PrivateList()->ToStringList(), StringList{u"Local"});
}

TEST_F(ListFiles, PrivateFileIsMergedAndWrittenBackSorted) {
  src_.Write("Unit1.pas", "program Unit1;\r\n");
  cwd_.Write("Unit1.cap", "\r\nBegin\r\nMyVar\r\nzulu\r\n");
  {
    tCapitalisation list;
    Listen(list);
    list.Folders().Add(Folder(src_));
    list.Add(u"BEGIN");
    list.SetSourceFileName(u"Unit1.pas");
    list.UsePrivate(list.DefaultPrivateName());
    EXPECT_EQ(list.PrivateName(), u"Unit1.pas");
    EXPECT_EQ(list.PrivateList()->ToStringList(), (StringList{u"MyVar", u"zulu"}));
    EXPECT_EQ(Feed(list, {u"myvar", u"begin", u"Omega", u"alpha", u"ZULU", u"Kilo"}),
              (StringList{u"MyVar", u"BEGIN", u"Omega", u"alpha", u"zulu", u"Kilo"}));
  }
  // Read from the current folder; written where the source file was found.
  EXPECT_EQ(src_.Read("Unit1.cap"), "alpha\r\nKilo\r\nMyVar\r\nOmega\r\nzulu\r\n");
  EXPECT_EQ(src_.Read("Unit1.pas"), "program Unit1;\r\n");
  EXPECT_EQ(cwd_.Read("Unit1.cap"), "\r\nBegin\r\nMyVar\r\nzulu\r\n");
  EXPECT_TRUE(warnings_.empty());
}

// A hand-edited file out of order keeps its order; new words are placed by a walk down from
// where the word goes in the main list.
TEST_F(ListFiles, PrivateFileOutOfOrderKeepsItsOrder) {
  cwd_.Write("Unit1.cap", "Golf\r\nIndia\r\nEcho\r\n");
  tCapitalisation list;
  list.UsePrivate(u"Unit1.cap");
  Feed(list, {u"Kilo", u"Fox"});
  EXPECT_EQ(list.PrivateList()->ToStringList(), (StringList{u"Fox", u"Golf", u"India", u"Echo", u"Kilo"}));
}

TEST_F(ListFiles, PrivateFileWithRepeatedWordsKeepsTheLastForm) {
  cwd_.Write("Unit1.cap", "Twice\r\nTWICE\r\n");
  tCapitalisation list;
  list.UsePrivate(u"Unit1.cap");
  EXPECT_EQ(list.CapitaliseWord(u"twice", true), u"TWICE");
  EXPECT_EQ(list.PrivateList()->ToStringList(), StringList{u"TWICE"});
}

TEST_F(ListFiles, SecondPrivatePragmaLoadsLikePublicWithoutPriority) {
  cwd_.Write("First.cap", "FirstWord\r\n");
  src_.Write("Second.cap", "SecondWord\r\nFIRSTWORD\r\n");
  src_.Write("Second.pas", "SourceLine\r\n");
  tCapitalisation list;
  list.Folders().Add(Folder(src_));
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
    std::filesystem::copy_file(src_.File("Unit1.cap"), cwd_.File("Unit1.cap"),
                               std::filesystem::copy_options::overwrite_existing);
    {
      tCapitalisation list;
      list.Folders().Add(Folder(src_));
      list.UsePrivate(U(source));
      EXPECT_EQ(Feed(list, {u"KNOWN", u"Fresh"}), (StringList{u"Known", u"Fresh"})) << ext;
    }
    EXPECT_EQ(src_.Read(source), "Known\r\n") << ext;
    EXPECT_EQ(src_.Read("Unit1.cap"), "Fresh\r\nKnown\r\n") << ext;
    std::filesystem::remove(src_.File(source));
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
    const String path = U(src_.File(c.name));
    {
      tCapitalisation list;
      Listen(list);
      list.UsePrivate(path);
      list.CapitaliseWord(u"NewWord", true);
    }
    EXPECT_EQ(src_.Read(c.name), c.written ? "NewWord\r\nuntouched\r\n" : "untouched\r\n") << c.name;
    if (c.written) {
      EXPECT_TRUE(warnings_.empty()) << c.name;
    } else {
      EXPECT_EQ(warnings_, StringList{u"private list \"" + path + u"\" not written to \"" + path +
                                      u"\": only .cap files are written"})
          << c.name;
    }
  }
}

TEST_F(ListFiles, PrivateListWithoutATargetIsDroppedQuietly) {
  for (const String& name : {String(), String(u"/nonexistent/folder/Unit1.cap")}) {
    tCapitalisation list;
    Listen(list);
    list.UsePrivate(name);
    list.CapitaliseWord(u"NewWord", true);
    EXPECT_NO_THROW(list.Release());
    EXPECT_EQ(list.PrivateList(), nullptr);
  }
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(ListFiles, FoldersIgnoreRepeatsAndFindTheFirstFile) {
  tPathList folders;
  const String a = Folder(cwd_);
  const String b = Folder(src_);
  EXPECT_EQ(folders.Add(a), 0);
  EXPECT_EQ(folders.Add(b), 1);
  EXPECT_EQ(folders.Add(b), 1);
  EXPECT_EQ(folders.Add(b.substr(0, b.size() - 1)), 1);
  EXPECT_EQ(folders.Add(u""), 2);
  EXPECT_EQ(folders.Add(u"/"), 2);
  EXPECT_EQ(folders.Strings(), (StringList{a, b, u""}));

  tPathList upper;
  upper.Add(u"/Some/Folder/");
  EXPECT_EQ(upper.Add(u"/some/FOLDER"), 0);
  EXPECT_EQ(upper.Count(), 1);

  src_.Write("List.cap", "");
  EXPECT_EQ(folders.FindFile(u"List.cap"), b + u"List.cap");
  cwd_.Write("List.cap", "");
  EXPECT_EQ(folders.FindFile(u"List.cap"), a + u"List.cap");
  EXPECT_EQ(folders.FindFile(u"Missing.cap"), u"Missing.cap");
  EXPECT_EQ(folders.FindFile(u"/"), u"/");
  EXPECT_EQ(tPathList().FindFile(u"List.cap"), u"List.cap");
}

TEST_F(ListFiles, NewListSearchesTheProgramFolder) {
  tCapitalisation list;
  ASSERT_EQ(list.Folders().Count(), 1);
  EXPECT_EQ(list.Folders()[0],
            U(std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/"));
}

}  // namespace
