// Which rule file formats a source file, and the rule files of a run, each loaded once.
//
// The choice, first match wins: the rule file given with --rules; a file "talvex.tvx" in the
// source's folder or the nearest folder above it (a project's own style); the rule file that
// the configuration beside the program names; "TalvexBeautifier.tvx" beside the program.
// A rule set is loaded before any file is formatted and then only read, by every thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "rules/RuleFileCheck.h"
#include "rules/RuleTable.h"

/// The name of a project's rule file.
inline constexpr const char* kProjectRuleFileName = "talvex.tvx";

/// A rule file chosen for a source, and why.
struct tRuleSource {
  std::string Path;    ///< the rule file, as the messages name it
  std::string Origin;  ///< why it was chosen, in a few words
};

class tRuleChoice {
 public:
  /// rulesOption: the --rules value, or empty. configuration: the configuration file's path.
  tRuleChoice(std::string rulesOption, std::string configuration);

  /// The rule file for a source at sourcePath (which need not exist).
  tRuleSource For(const std::string& sourcePath);

 private:
  /// The project rule file in folder or above it; none when there is none.
  std::optional<std::string> ProjectFile(const std::string& folder);
  const tRuleSource& Configured();

  std::string rulesOption_;
  std::string configuration_;
  std::optional<tRuleSource> configured_;
  std::unordered_map<std::string, std::optional<std::string>> projectFiles_;  // by folder
};

/// A rule file as a run uses it.
struct tLoadedRules {
  std::string Path;
  tRuleFileLoad Load;                 ///< the full load: only when the quick reader gave up
  std::unique_ptr<tRuleTable> Table;  ///< only when the file loaded
  /// Why the file cannot be used, as "FILE:LINE: message"; empty when it loaded.
  std::string Error;
};

/// The rule files of a run, each loaded on first request. Not for use by several threads at
/// once; the rule sets it hands out are then only read.
class tRuleLibrary {
 public:
  const tLoadedRules& Get(const std::string& path);

 private:
  std::map<std::string, std::unique_ptr<tLoadedRules>> loaded_;
};

/// Loads a rule file for a run (tRuleLibrary's way, for a single use).
std::unique_ptr<tLoadedRules> LoadRules(const std::string& path);
