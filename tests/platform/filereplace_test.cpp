// Replacing files: what the new file keeps of the old one, leftovers of killed runs, files that
// must not or cannot be written, and the in-place rewrite of a file with several names.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/Error.h"
#include "platform/FileReplace.h"
#include "tests/TempFolder.h"

namespace {

using filereplace::tTemporary;

// Every test runs once per temporary kind, so both ways Replace can build the new file are
// checked.
constexpr tTemporary kBothKinds[] = {tTemporary::Unnamed, tTemporary::Named};

const char* KindName(tTemporary kind) { return kind == tTemporary::Unnamed ? "unnamed" : "named"; }

// Turns a file in the folder into the String path the functions under test take, via UTF-8.
String PathOf(const TempFolder& folder, const std::string& name) { return FromUtf8(folder.File(name).string()); }

// The message of the error that `write` throws; empty when it throws none.
template <typename Write>
std::string ErrorOf(Write&& write) {
  // Only TalvexError is caught; any other exception leaves this helper and fails the test.
  try {
    write();
  } catch (const TalvexError& e) {
    return e.what();
  }
  return "";
}

TEST(FileReplace, TheNewFileTakesTheOldOnesOwnerGroupAndMode) {
  // Only root can give the file to another owner, so other runs check that their own owner and
  // group are kept.
  const bool root = ::geteuid() == 0;
  for (const tTemporary kind : kBothKinds) {
    TempFolder folder;
    folder.Write("unit.pas", "old");
    // Root writes a file of another user's: nobody's, with the set-group bit and no access for others.
    if (root) {
      ASSERT_EQ(::chown(folder.File("unit.pas").c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(folder.File("unit.pas").c_str(), root ? 02640 : 0640), 0);
    const struct stat before = folder.Stat("unit.pas");
    filereplace::Replace(PathOf(folder, "unit.pas"), {"new ", "text"}, kind);
    const struct stat after = folder.Stat("unit.pas");
    EXPECT_EQ(folder.Read("unit.pas"), "new text") << KindName(kind);
    // A different inode shows the new content went into a new file that took the name, rather than
    // into the old file.
    EXPECT_NE(after.st_ino, before.st_ino) << KindName(kind) << ": replaced, not overwritten";
    EXPECT_EQ(after.st_mode, before.st_mode) << KindName(kind);
    EXPECT_EQ(after.st_uid, before.st_uid) << KindName(kind);
    EXPECT_EQ(after.st_gid, before.st_gid) << KindName(kind);
    // A backup takes its source's owner, group and mode, whatever a file it replaces had.
    folder.Write("unit.pas.bak", "an earlier backup");
    // The fourth argument names the file whose owner, group and mode the target gets; the earlier
    // backup's own attributes are discarded.
    filereplace::Replace(PathOf(folder, "unit.pas.bak"), {"old"}, kind, PathOf(folder, "unit.pas"));
    const struct stat backup = folder.Stat("unit.pas.bak");
    EXPECT_EQ(backup.st_mode, before.st_mode) << KindName(kind);
    EXPECT_EQ(backup.st_uid, before.st_uid) << KindName(kind);
    EXPECT_EQ(backup.st_gid, before.st_gid) << KindName(kind);
    // No temporary file may be left beside the results.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"unit.pas", "unit.pas.bak"})) << KindName(kind);
  }
}

TEST(FileReplace, ANewFileGetsTheModeTheUmaskGives) {
  // umask returns the old mask, restored at the end because the mask applies to the whole process.
  const mode_t mask = ::umask(027);
  for (const tTemporary kind : kBothKinds) {
    TempFolder folder;
    filereplace::Replace(PathOf(folder, "new.pas"), {"x"}, kind);
    // Only the permission bits are compared: with mask 027, a file with no predecessor ends up
    // 0640.
    EXPECT_EQ(folder.Stat("new.pas").st_mode & 07777, 0640u) << KindName(kind);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"new.pas"}) << KindName(kind);
  }
  ::umask(mask);
}

TEST(FileReplace, TheLeftoverOfAKilledRunGoesWithTheNextWriteOfItsFile) {
  for (const tTemporary kind : kBothKinds) {
    TempFolder folder;
    folder.Write("unit.pas", "old");
    folder.Write(".unit.pas.talvex-tmp", "half a file");
    folder.Write(".other.pas.talvex-tmp", "another file's");
    // The temporary name is '.', the file name and '.talvex-tmp'; after the write the leftover for
    // unit.pas is gone while the other file's is kept.
    filereplace::Replace(PathOf(folder, "unit.pas"), {"new"}, kind);
    EXPECT_EQ(folder.Read("unit.pas"), "new") << KindName(kind);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{".other.pas.talvex-tmp", "unit.pas"})) << KindName(kind);
  }
}

TEST(FileReplace, ATemporaryFileThatARunningWriteHoldsIsLeftToIt) {
  for (const tTemporary kind : kBothKinds) {
    TempFolder folder;
    folder.Write("unit.pas", "old");
    folder.Write(".unit.pas.talvex-tmp", "being written");
    // This test plays the running write: it holds the name until it lets go of it.
    const int held = ::open(folder.File(".unit.pas.talvex-tmp").c_str(), O_RDONLY | O_CLOEXEC);
    // The exclusive flock marks the temporary file as in use by another write.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The second write runs on its own thread while this one still holds the lock.
    std::jthread second([&] { filereplace::Replace(PathOf(folder, "unit.pas"), {"new"}, kind); });
    // Whether the second write has started yet or waits: it must not have touched the name.
    EXPECT_EQ(folder.Read(".unit.pas.talvex-tmp"), "being written") << KindName(kind);
    EXPECT_EQ(folder.Read("unit.pas"), "old") << KindName(kind);
    // Unlinking before closing lets go of the name first, as a finishing write would, and only
    // then releases the lock.
    ASSERT_EQ(::unlink(folder.File(".unit.pas.talvex-tmp").c_str()), 0);
    ::close(held);
    second.join();
    EXPECT_EQ(folder.Read("unit.pas"), "new") << KindName(kind);
    // Afterwards only the target remains: the second write left no temporary file of its own.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"unit.pas"}) << KindName(kind);
  }
}

TEST(FileReplace, AFailureNamesTheFileAndChangesNothing) {
  struct Case {
    const char* name;
    void (*prepare)(const TempFolder&);
    const char* target;
    const char* message;  // part of the error's text, after the file's path
  };
  const Case cases[] = {
      {"a folder where the file was",
       [](const TempFolder& f) { std::filesystem::create_directory(f.File("unit.pas")); }, "unit.pas",
       "Is a directory"},
      {"a loop of symbolic links",
       [](const TempFolder& f) {
         std::filesystem::create_symlink("b.pas", f.File("a.pas"));
         std::filesystem::create_symlink("a.pas", f.File("b.pas"));
       },
       "a.pas", "Too many levels of symbolic links"},
      {"a missing folder", [](const TempFolder&) {}, "missing/unit.pas", "No such file or directory"},
      {"a pipe", [](const TempFolder& f) { ::mkfifo(f.File("unit.pas").c_str(), 0644); }, "unit.pas",
       "not a regular file"},
      {"a folder under the temporary name",
       [](const TempFolder& f) {
         f.Write("unit.pas", "old");
         std::filesystem::create_directory(f.File(".unit.pas.talvex-tmp"));
       },
       "unit.pas", ".unit.pas.talvex-tmp\" is in the way"},
  };
  for (const Case& c : cases) {
    for (const tTemporary kind : kBothKinds) {
      TempFolder folder;
      c.prepare(folder);
      const std::set<std::string> before = folder.Names();
      const bool regular = std::filesystem::is_regular_file(folder.File("unit.pas"));  // a pipe is not read
      const std::string oldText = regular ? folder.Read("unit.pas") : "";
      const std::string path = folder.File(c.target).string();
      const std::string error = ErrorOf([&] { filereplace::Replace(FromUtf8(path), {"new"}, kind); });
      // The path must appear in double quotes, with the reason somewhere in the same message.
      EXPECT_NE(error.find("\"" + path + "\""), std::string::npos) << c.name << ", " << KindName(kind) << ": " << error;
      EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ", " << KindName(kind) << ": " << error;
      // No name may appear or vanish, so a failed write leaves no temporary file behind and
      // removes nothing.
      EXPECT_EQ(folder.Names(), before) << c.name << ", " << KindName(kind);
      if (regular) {
        EXPECT_EQ(folder.Read("unit.pas"), oldText) << c.name << ", " << KindName(kind);
      }
    }
  }
}

TEST(FileReplace, ALongNameKeepsItsTemporaryNameWithinTheLimit) {
  const std::string accented = [] {
    std::string s;
    // 125 two-byte UTF-8 characters make a 250-byte name, the same length as the plain one, but
    // one that can only be shortened between characters.
    for (int i = 0; i < 125; ++i) s += "\xC3\xA9";
    return s;
  }();
  EXPECT_EQ(filereplace::TemporaryName("unit.pas"), ".unit.pas.talvex-tmp");
  for (const std::string& name : {std::string(250, 'x'), accented}) {
    // Adding the leading '.' and '.talvex-tmp', 12 bytes, to 250 would give 262, past a NAME_MAX
    // of 255, so the temporary name has to be shortened.
    const std::string temp = filereplace::TemporaryName(name);
    EXPECT_LE(temp.size(), size_t(NAME_MAX));
    EXPECT_TRUE(temp.ends_with(".talvex-tmp")) << temp;
    // Decoding and re-encoding must return the same bytes, which fails if a two-byte character was
    // cut in half.
    EXPECT_EQ(ToUtf8(FromUtf8(temp)), temp) << "cut inside a character";
    // The one that matters: a file of that name can be written.
    TempFolder folder;
    filereplace::Replace(PathOf(folder, name), {"x"});
    EXPECT_EQ(folder.Read(name), "x");
  }
}

TEST(FileReplace, InPlaceTheFilesNamesStayOneFile) {
  struct Case {
    const char* name;
    std::string oldText, newText;
  };
  const Case cases[] = {
      {"longer", "old", "new and longer"},
      {"shorter", "old and longer", "new"},
      {"empty", "old", ""},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("a.pas", c.oldText);
    ASSERT_EQ(::chmod(folder.File("a.pas").c_str(), 0640), 0);
    std::filesystem::create_hard_link(folder.File("a.pas"), folder.File("b.pas"));
    // The hard link makes a.pas and b.pas two names of one inode, so LinkCount reports 2.
    EXPECT_EQ(filereplace::LinkCount(PathOf(folder, "a.pas")), 2u);
    const struct stat before = folder.Stat("a.pas");
    // Writing into the existing inode means b.pas sees the new text and keeps its inode and mode,
    // and a shorter or empty text must leave none of the old bytes behind.
    filereplace::RewriteInPlace(PathOf(folder, "a.pas"), {c.newText});
    EXPECT_EQ(folder.Read("b.pas"), c.newText) << c.name;
    EXPECT_EQ(folder.Stat("b.pas").st_ino, before.st_ino) << c.name;
    EXPECT_EQ(folder.Stat("a.pas").st_mode, before.st_mode) << c.name;
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.pas", "b.pas"})) << c.name;
  }
  TempFolder folder;
  // A missing file has a link count of 0 rather than raising an error.
  EXPECT_EQ(filereplace::LinkCount(PathOf(folder, "missing.pas")), 0u);
}

TEST(FileReplace, AFileItsOwnerMayNotWriteIsReadOnlyEvenForRoot) {
  struct Case {
    mode_t mode;
    bool refused;
  };
  // Only the owner's write bit decides: 0200 passes though no one may read the file, and 0464 is
  // refused though its group may write.
  const Case cases[] = {
      {0644, false}, {0600, false}, {0200, false}, {0444, true}, {0400, true}, {0464, true}, {0000, true},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("unit.pas", "x");
    ASSERT_EQ(::chmod(folder.File("unit.pas").c_str(), c.mode), 0);
    const std::string error = ErrorOf([&] { filereplace::CheckWritable(PathOf(folder, "unit.pas")); });
    if (c.refused) {
      EXPECT_NE(error.find(folder.File("unit.pas").string() + "\". It is read-only"), std::string::npos)
          << std::oct << c.mode << ": " << error;
    } else {
      EXPECT_EQ(error, "") << std::oct << c.mode;
    }
  }
  TempFolder folder;
  // A missing file passes, while a folder is refused with the system's reason.
  EXPECT_EQ(ErrorOf([&] { filereplace::CheckWritable(PathOf(folder, "missing.pas")); }), "");
  EXPECT_NE(ErrorOf([&] { filereplace::CheckWritable(FromUtf8(folder.Path().string())); }).find("Is a directory"),
            std::string::npos);
}

}  // namespace
