// Runs the built talvex program the way a user does, from a copy of it in a folder of its own, so
// that the configuration and the default rule file beside it are the test's own. The copy starts
// with a rule file of one empty global section beside it, and no configuration.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "rules/RuleText.h"

struct RunResult {
  int exitCode;
  std::string out, err;
};

class TalvexProgram {
 public:
  TalvexProgram() {
    // A hard link where the file system allows one: the program is large with debug data.
    std::error_code error;
    std::filesystem::create_hard_link(TALVEX_BINARY, Path(), error);
    if (error) std::filesystem::copy_file(TALVEX_BINARY, Path());
    folder_.Write("TalvexBeautifier.tvx", RuleText({{"Global", 2, {}}}));
  }
  /// Where the copy sits; its configuration is this path with ".cfg".
  std::filesystem::path Path() const { return folder_.File("talvex"); }
  const TempFolder& Folder() const { return folder_; }

  /// Runs the program inside `workFolder` with argument text already quoted for the shell;
  /// `input` goes to its standard input. With a time limit, a program still running then is
  /// stopped and the exit code is 124.
  RunResult Run(const TempFolder& workFolder, const std::string& arguments, const std::string& input = "",
                int timeLimitSeconds = 0) const {
    workFolder.Write(".in", input);
    const std::string limit = timeLimitSeconds > 0 ? "timeout " + std::to_string(timeLimitSeconds) + " " : "";
    const std::string command = "cd '" + workFolder.Path().string() + "' && " + limit + "'" +
                                Path().string() + "' " + arguments + " <'" + workFolder.File(".in").string() +
                                "' >'" + workFolder.File(".out").string() + "' 2>'" +
                                workFolder.File(".err").string() + "'";
    const int status = std::system(command.c_str());
    RunResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, workFolder.Read(".out"), workFolder.Read(".err")};
    for (const char* name : {".in", ".out", ".err"}) std::filesystem::remove(workFolder.File(name));
    return r;
  }

 private:
  TempFolder folder_;
};

/// talvex with no configuration and a default rule file without rules.
inline RunResult RunTalvex(const TempFolder& folder, const std::string& arguments, const std::string& input = "") {
  static const TalvexProgram program;
  return program.Run(folder, arguments, input);
}
