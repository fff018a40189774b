// The built talvex program under faults: killed at any moment of a run, a full or read-only file
// system, two runs on one file at once. Whatever happens, a file holds its old text or its new
// one, whole, and so does its backup.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "app/Talvex.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A run of the program that the test can kill, started inside a folder; what it prints goes to
// a folder of its own, so the work folder holds only what the run leaves there.
class tStartedRun {
 public:
  tStartedRun(const TalvexProgram& program, const std::filesystem::path& folder, const std::string& file) {
    const std::string path = program.Path().string();
    const std::string out = logs_.File("out").string(), err = logs_.File("err").string();
    char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(file.c_str()), nullptr};
    pid_ = ::fork();
    if (pid_ == 0) {
      const int in = ::open("/dev/null", O_RDONLY);
      const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (::chdir(folder.c_str()) != 0 || in < 0 || o < 0 || e < 0) ::_exit(127);
      ::dup2(in, 0), ::dup2(o, 1), ::dup2(e, 2);
      ::execv(argv[0], argv);
      ::_exit(127);
    }
  }
  pid_t Pid() const { return pid_; }
  /// Waits for the end of the run; a run ended by a signal has exit code -1.
  RunResult Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, logs_.Read("out"), logs_.Read("err")};
  }

 private:
  TempFolder logs_;
  pid_t pid_;
};

// A source of a few megabytes, so that its write takes a while, and its formatted text.
struct tBigSource {
  std::string text, formatted;
  explicit tBigSource(size_t size) {
    for (int i = 0; text.size() < size; ++i) {
      text += "    x" + std::to_string(i) + " := 'a''b'; { c\n  d }\n";
      formatted += "x" + std::to_string(i) + " := 'a''b'; { c\n  d }\n";
    }
  }
};

TEST(Faults, AKillAtAnyMomentLeavesTheOldTextOrTheNewWholeAndTheNextRunLeavesNoTemporaryFile) {
  const TalvexProgram program;
  const tBigSource source(3u << 20);
  TempFolder folder;
  // One run to the end, to spread the kills over the length of a run.
  folder.Write("big.pas", source.text);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(tStartedRun(program, folder.Path(), "big.pas").Wait().exitCode, 0);
  const auto length = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(folder.Read("big.pas") == source.formatted);

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long long> delay(0, std::chrono::duration_cast<std::chrono::microseconds>(length).count());
  for (int round = 0; round < 20; ++round) {
    std::filesystem::remove(folder.File("big.pas.bak"));
    folder.Write("big.pas", source.text);
    tStartedRun run(program, folder.Path(), "big.pas");
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(run.Pid(), SIGKILL);
    run.Wait();
    const std::string now = folder.Read("big.pas");
    EXPECT_TRUE(now == source.text || now == source.formatted) << "round " << round << ": " << now.size() << " bytes";
    if (folder.Exists("big.pas.bak")) {
      EXPECT_TRUE(folder.Read("big.pas.bak") == source.text) << "round " << round;
    }
  }
  folder.Write("big.pas", source.text);
  const RunResult r = tStartedRun(program, folder.Path(), "big.pas").Wait();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(folder.Read("big.pas") == source.formatted);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"big.pas", "big.pas.bak"}));
}

TEST(Faults, TwoRunsOnOneFileAtOnceLeaveItFormattedAndWhole) {
  const TalvexProgram program;
  const tBigSource source(3u << 20);
  TempFolder folder;
  for (int round = 0; round < 3; ++round) {
    folder.Write("big.pas", source.text);
    std::filesystem::remove(folder.File("big.pas.bak"));
    tStartedRun first(program, folder.Path(), "big.pas");
    tStartedRun second(program, folder.Path(), "big.pas");
    for (const RunResult& r : {first.Wait(), second.Wait()}) {
      EXPECT_TRUE(r.exitCode == 0 || (r.exitCode == 1 && r.err.starts_with("talvex: big.pas: ")))
          << "round " << round << ": " << r.exitCode << " " << r.err;
    }
    EXPECT_TRUE(folder.Read("big.pas") == source.formatted) << "round " << round;
    EXPECT_TRUE(folder.Read("big.pas.bak") == source.text) << "round " << round;
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"big.pas", "big.pas.bak"})) << "round " << round;
  }
}

// A file system of one megabyte, mounted for the test's lifetime.
class tSmallFileSystem {
 public:
  explicit tSmallFileSystem(const std::filesystem::path& where) : where_(where) {
    std::filesystem::create_directory(where_);
    mounted_ = ::mount("tmpfs", where_.c_str(), "tmpfs", 0, "size=1m") == 0;
    if (!mounted_) error_ = std::strerror(errno);
  }
  ~tSmallFileSystem() {
    if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
  }
  tSmallFileSystem(const tSmallFileSystem&) = delete;
  tSmallFileSystem& operator=(const tSmallFileSystem&) = delete;
  bool Mounted() const { return mounted_; }
  const std::string& Error() const { return error_; }

  /// Fills it with a file named "filler" up to all but `room` bytes.
  void Fill(size_t room) const {
    const int fd = ::open((where_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string chunk(1 << 16, 'f');
    off_t size = 0;
    for (ssize_t put; (put = ::write(fd, chunk.data(), chunk.size())) > 0;) size += put;
    ASSERT_EQ(::ftruncate(fd, size > off_t(room) ? size - off_t(room) : 0), 0);
    ::close(fd);
  }
  bool MakeReadOnly() const {
    return ::mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
  }

 private:
  std::filesystem::path where_;
  bool mounted_ = false;
  std::string error_;
};

TEST(Faults, AFullOrReadOnlyFileSystemLeavesTheSourceAndItsBackupWhole) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  std::string source;
  for (int i = 0; source.size() < 200000; ++i) source += "    x" + std::to_string(i) + " := 1;\n";
  struct Case {
    const char* name;
    size_t room;  // bytes left free
    bool readOnly;
    const char* err;
  };
  const Case cases[] = {
      {"no room for the backup", 0, false, "talvex: a.pas: Cannot write file \"a.pas.bak\". No space left on device\n"},
      {"room for the backup only", source.size() + 16384, false,
       "talvex: a.pas: Cannot write file \"a.pas\". No space left on device\n"},
      {"read-only", 0, true,
       "talvex: a.pas: Cannot write file \"a.pas\". Read-only file system; nothing was written\n"},
  };
  const TalvexProgram program;
  for (const Case& c : cases) {
    TempFolder folder;
    const std::filesystem::path small = folder.File("small");
    const tSmallFileSystem fileSystem(small);
    if (!fileSystem.Mounted()) GTEST_SKIP() << "cannot mount a small file system: " << fileSystem.Error();
    WriteFile(small / "a.pas", source);
    WriteFile(small / "a.pas.bak", "an earlier backup");
    fileSystem.Fill(c.room);
    if (c.readOnly) {
      ASSERT_TRUE(fileSystem.MakeReadOnly()) << std::strerror(errno);
    }
    const RunResult r = tStartedRun(program, small, "a.pas").Wait();
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_TRUE(ReadFile(small / "a.pas") == source) << c.name;
    const std::string backup = ReadFile(small / "a.pas.bak");
    EXPECT_TRUE(backup == "an earlier backup" || backup == source) << c.name;
    EXPECT_EQ(TempFolder::NamesIn(small), (std::set<std::string>{"a.pas", "a.pas.bak", "filler"})) << c.name;
  }
}

}  // namespace
