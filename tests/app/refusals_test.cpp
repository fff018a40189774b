// The built talvex program on files it must leave alone (text that does not decode, programs,
// read-only files), and on files whose owner, group, mode and other names it must keep.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "TempFolder.h"
#include "app/Talvex.h"

namespace {

// Lists the bare names in the folder, without recursing, so a test can check that a run left no
// backup, temporary or stray file beside its source. The set sorts the names, so comparisons
// ignore listing order.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}
std::set<std::string> FilesIn(const TempFolder& folder) { return FilesIn(folder.Path()); }

// A failed stat is recorded as a test failure naming the file, but the function still returns the
// zero-initialised struct, so later field checks fail instead of reading garbage.
struct stat StatOf(const TempFolder& folder, const std::string& name) {
  struct stat st{};
  EXPECT_EQ(::stat(folder.File(name).c_str(), &st), 0) << name;
  return st;
}

TEST(Refusals, AFileThatIsNoSourceTextOrIsReadOnlyIsLeftAsItWas) {
  struct Case {
    const char* name;
    std::string bytes;
    mode_t mode;
    const char* message;  // after "talvex: a.pas: "
  };
  // The three bytes of a UTF-8 byte order mark; they count in the byte offsets that the messages
  // report.
  const std::string mark = "\xEF\xBB\xBF";
  // Each message gives the zero-based offset of the offending byte, counted from the file's first
  // byte with the mark included. In the first case the mark takes bytes 0 to 2 and "  x;\n" takes
  // bytes 3 to 7, so the lead byte after "caf" sits at 14. In the odd-length UTF-16 case the 9
  // bytes leave byte 8 without a partner. In the surrogate case the unit at byte 6 is a low
  // surrogate with no high one before it. Mode 0464 lets the group write but not the owner, and it
  // is refused just as 0444 is.
  const Case cases[] = {
      {"invalid UTF-8", mark + "  x;\n  'caf\xC3';\n", 0644, "invalid UTF-8 at byte 14 (line 2)"},
      {"an odd last byte of UTF-16", std::string("\xFF\xFE \0x\0;\0\n", 9), 0644, "invalid UTF-16 at byte 8 (line 1)"},
      {"a lone surrogate in UTF-16", std::string("\xFF\xFE \0x\0\x00\xDC", 8), 0644,
       "invalid UTF-16 at byte 6 (line 1)"},
      {"a NUL byte", std::string("  x;\n  \0;\n", 10), 0644, "not a text file (a NUL byte at byte 7)"},
      {"a NUL character in UTF-16", std::string("\xFF\xFE \0\0\0", 6), 0644,
       "not a text file (a NUL character at byte 4)"},
      {"no write permission for anyone", "  x;\n", 0444,
       "Cannot write file \"a.pas\". It is read-only (its owner may not write it)"},
      {"none for its owner", "  x;\n", 0464, "Cannot write file \"a.pas\". It is read-only (its owner may not write it)"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("a.pas", c.bytes);
    ASSERT_EQ(::chmod(folder.File("a.pas").c_str(), c.mode), 0);
    const RunResult r = RunTalvex(folder, "a.pas");
    EXPECT_EQ(r.exitCode, 1) << c.name;
    // Each refusal here ends with "; nothing was written", unlike the link loop and folder
    // refusals further down, whose messages stop at the error.
    EXPECT_EQ(r.err, "talvex: a.pas: " + std::string(c.message) + "; nothing was written\n") << c.name;
    EXPECT_EQ(folder.Read("a.pas"), c.bytes) << c.name;
    // Masking with 07777 drops the file-type bits of st_mode, so only the permission, setuid,
    // setgid and sticky bits are compared. Even a read-only mode must come through untouched.
    EXPECT_EQ(StatOf(folder, "a.pas").st_mode & 07777, c.mode) << c.name;
    EXPECT_EQ(FilesIn(folder), std::set<std::string>{"a.pas"}) << c.name;
    // Only the five decoding cases use mode 0644, so the read-only files never get a check run. A
    // check of undecodable text must exit 2 rather than 1, yet print the same message as the write
    // run, "nothing was written" included.
    if (c.mode == 0644) {  // a check cannot go on either
      const RunResult check = RunTalvex(folder, "--check a.pas");
      EXPECT_EQ(check.exitCode, 2) << c.name;
      EXPECT_EQ(check.err, r.err) << c.name;
    }
  }
}

TEST(Refusals, AProgramIsNotASource) {
  TempFolder folder;
  // Whatever ls this host has, the expected message takes the offset of the first NUL byte from
  // the copy itself rather than from a fixed number.
  std::filesystem::copy_file("/bin/ls", folder.File("ls.pas"));
  const std::string program = folder.Read("ls.pas");
  const RunResult r = RunTalvex(folder, "ls.pas");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "talvex: ls.pas: not a text file (a NUL byte at byte " + std::to_string(program.find('\0')) +
                       "); nothing was written\n");
  EXPECT_TRUE(folder.Read("ls.pas") == program);
  EXPECT_EQ(FilesIn(folder), std::set<std::string>{"ls.pas"});
}

TEST(Refusals, ALoopOfSymbolicLinksIsNamed) {
  TempFolder folder;
  std::filesystem::create_symlink("b.pas", folder.File("a.pas"));
  std::filesystem::create_symlink("a.pas", folder.File("b.pas"));
  const RunResult r = RunTalvex(folder, "a.pas");
  EXPECT_EQ(r.exitCode, 1);
  // The text after the file name is the system's own wording for a loop of symbolic links. Neither
  // link is replaced, and no backup appears.
  EXPECT_EQ(r.err, "talvex: a.pas: Too many levels of symbolic links\n");
  EXPECT_EQ(FilesIn(folder), (std::set<std::string>{"a.pas", "b.pas"}));
}

TEST(Ownership, RootKeepsTheOwnerGroupAndModeOfAnotherUsersFileAndGivesThemToItsBackup) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  TempFolder folder;
  folder.Write("a.pas", "  x;\n");
  // Uid and gid 65534 with mode 0640 make this another user's private file. After a run as root,
  // both the rewritten file and its new backup must still carry that owner, group and mode.
  ASSERT_EQ(::chown(folder.File("a.pas").c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(folder.File("a.pas").c_str(), 0640), 0);
  const RunResult r = RunTalvex(folder, "a.pas");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(folder.Read("a.pas"), "x;\n");
  // The backup too: a copy of a private file stays private.
  for (const char* name : {"a.pas", "a.pas.bak"}) {
    const struct stat st = StatOf(folder, name);
    EXPECT_EQ(st.st_uid, 65534u) << name;
    EXPECT_EQ(st.st_gid, 65534u) << name;
    EXPECT_EQ(st.st_mode & 07777, 0640u) << name;
  }
}

TEST(Ownership, AFileWithOtherNamesIsRewrittenInPlaceOnceItsBackupIsWritten) {
  struct Case {
    const char* arguments;
    const char* otherName;  // what b.pas, a hard link of a.pas, holds afterwards
    std::set<std::string> files;
    const char* err;
  };
  // With a backup, b.pas sees the new text, which shows that a.pas kept its inode and was
  // overwritten in place. With --no-backup, b.pas keeps the old text because a.pas became a new
  // file; the run warns yet still exits 0.
  const Case cases[] = {
      {"a.pas", "x;\n", {"a.pas", "a.pas.bak", "b.pas"}, ""},
      // Without a backup an in-place rewrite could lose the text: the file is replaced instead.
      {"--no-backup a.pas", "  x;\n", {"a.pas", "b.pas"},
       "talvex: warning: a.pas: has other names (hard links); without a backup it is written as a new file, and "
       "they keep the old text\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write("a.pas", "  x;\n");
    std::filesystem::create_hard_link(folder.File("a.pas"), folder.File("b.pas"));
    const RunResult r = RunTalvex(folder, c.arguments);
    EXPECT_EQ(r.exitCode, 0) << c.arguments << ": " << r.err;
    EXPECT_EQ(r.err, c.err) << c.arguments;
    EXPECT_EQ(folder.Read("a.pas"), "x;\n") << c.arguments;
    EXPECT_EQ(folder.Read("b.pas"), c.otherName) << c.arguments;
    EXPECT_EQ(FilesIn(folder), c.files) << c.arguments;
    // Only the first case leaves a backup, and it must hold the text from before the rewrite.
    if (folder.Exists("a.pas.bak")) {
      EXPECT_EQ(folder.Read("a.pas.bak"), "  x;\n") << c.arguments;
    }
  }
}

// Runs the program as the user nobody (65534), in its primary group only.
RunResult RunAsNobody(const TalvexProgram& program, const TempFolder& folder, const std::string& arguments) {
  // The command moves into the test folder so that relative arguments resolve there. It then drops
  // to uid and gid 65534 with no supplementary groups and sends output to .out and .err inside
  // that folder. Standard input is empty, so nothing waits on a terminal.
  const std::string command = "cd '" + folder.Path().string() +
                              "' && setpriv --reuid=65534 --regid=65534 --clear-groups '" + program.Path().string() +
                              "' " + arguments + " >'" + folder.File(".out").string() + "' 2>'" +
                              folder.File(".err").string() + "' </dev/null";
  const int status = std::system(command.c_str());
  // A process that did not exit normally, for instance one killed by a signal, yields -1, which no
  // case expects.
  RunResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, folder.Read(".out"), folder.Read(".err")};
  // The capture files are deleted before returning, so tests that compare the folder's listing see
  // only their own files.
  for (const char* name : {".out", ".err"}) std::filesystem::remove(folder.File(name));
  return r;
}

TEST(Ownership, AUserWhoCannotKeepTheOwnerStillWritesAFileTheyMayWrite) {
  if (::geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs root and setpriv to run as another user";
  const TalvexProgram program;
  // A run as 65534 needs search and execute access to the program's folder, which is opened to
  // 0755 here.
  std::filesystem::permissions(program.Folder().Path(), std::filesystem::perms(0755));
  struct Case {
    const char* name;
    mode_t mode;  // of root's file, group nogroup (65534)
    int exitCode;
    const char* result;
    uid_t owner;
    const char* err;
  };
  const Case cases[] = {
      // As editors do: the file becomes nobody's, and keeps its group and mode.
      {"writable by the group", 0664, 0, "x;\n", 65534, ""},
      {"writable by root only", 0644, 1, "  x;\n", 0,
       "talvex: a.pas: Cannot write file \"a.pas\". Permission denied; nothing was written\n"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    // The folder is world-writable so that 65534 may create files in it. In the 0664 case the file
    // therefore ends up owned by 65534 with the old group and mode. The 0644 case is denied
    // because 65534 may not write the source itself.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms(0777));
    folder.Write("a.pas", "  x;\n");
    // With root as owner and 65534 as group, the runner reaches the file only through the group
    // bits, since RunAsNobody keeps it in that primary group.
    ASSERT_EQ(::chown(folder.File("a.pas").c_str(), 0, 65534), 0);
    ASSERT_EQ(::chmod(folder.File("a.pas").c_str(), c.mode), 0);
    const RunResult r = RunAsNobody(program, folder, "--no-backup a.pas");
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name << ": " << r.err;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(folder.Read("a.pas"), c.result) << c.name;
    const struct stat st = StatOf(folder, "a.pas");
    EXPECT_EQ(st.st_uid, c.owner) << c.name;
    EXPECT_EQ(st.st_gid, 65534u) << c.name;
    EXPECT_EQ(st.st_mode & 07777, c.mode) << c.name;
    EXPECT_EQ(FilesIn(folder), std::set<std::string>{"a.pas"}) << c.name;
  }
}

TEST(Refusals, AFolderInTheWayOrAFolderThatCannotBeWrittenLeavesTheSourceWhole) {
  // As root, a folder's mode stops nobody but another user: the program then runs as nobody on
  // nobody's file in root's folder.
  const bool root = ::geteuid() == 0;
  if (root && std::system("command -v setpriv >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs setpriv to run as another user";
  const TalvexProgram program;
  std::filesystem::permissions(program.Folder().Path(), std::filesystem::perms(0755));
  struct Case {
    const char* name;
    bool backupIsAFolder;  // or else src/ may not be written
    const char* arguments;
    const char* err;  // after "talvex: src/a.pas: "
  };
  const Case cases[] = {
      {"the backup's name taken by a folder", true, "src/a.pas",
       "Cannot write file \"src/a.pas.bak\". Is a directory"},
      {"a read-only folder", false, "src/a.pas", "Cannot create file \"src/a.pas.bak\". Permission denied"},
      {"a read-only folder, no backup", false, "--no-backup src/a.pas",
       "Cannot create file \"src/a.pas\". Permission denied"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::filesystem::path src = folder.File("src");
    std::filesystem::create_directory(src);
    folder.Write("src/a.pas", "  x;\n");
    if (c.backupIsAFolder) std::filesystem::create_directory(src / "a.pas.bak");
    // The listing is taken before the run, with the backup folder included, so afterwards no
    // backup, temporary or partial file may have appeared in src.
    const std::set<std::string> files = FilesIn(src);
    RunResult r;
    if (c.backupIsAFolder) {
      r = program.Run(folder, c.arguments);
    } else if (root) {
      // Root passes every mode check, so in this branch 65534 runs on its own file. The top folder
      // is opened to 0755 so that 65534 can pass through it, while src stays root's folder, where
      // 65534 may not create files.
      std::filesystem::permissions(folder.Path(), std::filesystem::perms(0755));
      ASSERT_EQ(::chown((src / "a.pas").c_str(), 65534, 65534), 0);
      r = RunAsNobody(program, folder, c.arguments);
    } else {
      // Without root, src itself is made read-only and then opened again right after the run, so
      // that the temporary folder can still be removed.
      std::filesystem::permissions(src, std::filesystem::perms(0555));
      r = program.Run(folder, c.arguments);
      std::filesystem::permissions(src, std::filesystem::perms(0755));
    }
    EXPECT_EQ(r.exitCode, 1) << c.name;
    // These refusals end at the system error, with no "nothing was written" suffix. In the first
    // case the backup that cannot be written stops the run before the source is touched.
    EXPECT_EQ(r.err, "talvex: src/a.pas: " + std::string(c.err) + "\n") << c.name;
    EXPECT_EQ(folder.Read("src/a.pas"), "  x;\n") << c.name;
    EXPECT_EQ(FilesIn(src), files) << c.name;
  }
}

}  // namespace
