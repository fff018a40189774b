// Files named by untrusted text: only regular files of a bounded size are read, without waiting
// on a FIFO; writing never goes through a link; and whether a real path lies inside a folder.
#include "platform/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/Paths.h"
#include "tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using regularfile::tKind;

String U(const fs::path& path) { return FromUtf8(path.string()); }

// A folder holding one of each kind of file that a name can lead to.
class RegularFile : public ::testing::Test {
 protected:
  RegularFile() {
    folder_.Write("five.cap", "12345");
    folder_.Write("other.cap", "Other\r\n");
    fs::create_symlink(folder_.File("other.cap"), folder_.File("link.cap"));
    fs::create_directory(folder_.File("dir.cap"));
    ::mkfifo(folder_.File("fifo.cap").c_str(), 0600);
  }
  TempFolder folder_;
};

TEST_F(RegularFile, ReadsOnlyRegularFilesUpToTheLimit) {
  struct Case {
    const char* name;
    size_t maxBytes;
    tKind kind;
    std::string bytes;
  };
  const Case cases[] = {
      {"five.cap", 5, tKind::kRegular, "12345"},
      {"five.cap", 4, tKind::kTooLarge, ""},
      {"missing.cap", 5, tKind::kMissing, ""},
      {"link.cap", 100, tKind::kLink, ""},
      {"dir.cap", 100, tKind::kOther, ""},
      {"fifo.cap", 100, tKind::kOther, ""},  // and no waiting for a writer
      {"five.cap/x", 100, tKind::kMissing, ""},
  };
  for (const Case& c : cases) {
    std::string bytes = "stale";
    EXPECT_EQ(regularfile::Read(U(folder_.File(c.name)), c.maxBytes, bytes), c.kind) << c.name;
    if (c.kind == tKind::kRegular) {
      EXPECT_EQ(bytes, c.bytes) << c.name;
    }
  }
  std::string bytes;
  EXPECT_EQ(regularfile::Read(u"/dev/zero", 100, bytes), tKind::kOther);
}

TEST_F(RegularFile, WritesOnlyRegularFilesAndNeverThroughALink) {
  struct Case {
    const char* name;
    tKind kind;
  };
  const Case cases[] = {
      {"five.cap", tKind::kRegular}, {"new.cap", tKind::kRegular}, {"link.cap", tKind::kLink},
      {"dir.cap", tKind::kOther},    {"fifo.cap", tKind::kOther},
  };
  for (const Case& c : cases)
    EXPECT_EQ(regularfile::Write(U(folder_.File(c.name)), "New\r\n"), c.kind) << c.name;
  EXPECT_EQ(folder_.Read("five.cap"), "New\r\n");
  EXPECT_EQ(folder_.Read("new.cap"), "New\r\n");
  EXPECT_EQ(folder_.Read("other.cap"), "Other\r\n");
  EXPECT_TRUE(fs::is_symlink(folder_.File("link.cap")));
  EXPECT_TRUE(fs::is_fifo(folder_.File("fifo.cap")));
  EXPECT_THROW(regularfile::Write(U(folder_.File("missing/new.cap")), "New\r\n"), std::exception);
}

// The file is replaced, not written into: a hard link elsewhere keeps the old bytes, and the
// file keeps its permission bits.
TEST_F(RegularFile, ReplacingKeepsHardLinksAndPermissions) {
  fs::create_hard_link(folder_.File("five.cap"), folder_.File("hard.cap"));
  fs::permissions(folder_.File("five.cap"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(regularfile::Write(U(folder_.File("five.cap")), "New\r\n"), tKind::kRegular);
  EXPECT_EQ(folder_.Read("hard.cap"), "12345");
  EXPECT_EQ(fs::status(folder_.File("five.cap")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(Paths, IsWithinComparesWholeFolderNames) {
  struct Case {
    const char16_t* path;
    const char16_t* folder;
    bool within;
  };
  const Case cases[] = {
      {u"/src/a.cap", u"/src", true},
      {u"/src", u"/src", true},
      {u"/src/sub/a.cap", u"/src", true},
      {u"/srcother/a.cap", u"/src", false},
      {u"/a.cap", u"/src", false},
      {u"/a.cap", u"/", true},
      {u"/a.cap", u"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(paths::IsWithin(c.path, c.folder), c.within) << ToUtf8(c.path);
  EXPECT_EQ(paths::RealPath(u"/nonexistent/x"), u"");
  EXPECT_EQ(paths::RealPath(u"/tmp/../tmp/."), paths::RealPath(u"/tmp"));
}

}  // namespace
