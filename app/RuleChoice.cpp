#include "app/RuleChoice.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/HugePages.h"
#include "platform/Error.h"
#include "platform/Strings.h"
#include "platform/TextFile.h"
#include "rules/RuleTableRead.h"
#include "rules/UnitFile.h"

namespace fs = std::filesystem;

namespace {

bool IsFile(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The folder a source belongs to, absolute and without "." or ".." steps, so that sources in one
// folder share one look-up however they were named.
std::string FolderOf(const std::string& sourcePath) {
  std::error_code error;
  fs::path absolute = fs::absolute(fs::path(sourcePath), error);
  if (error) absolute = fs::path(sourcePath);
  return absolute.lexically_normal().parent_path().string();
}

// The heap a rule file's load takes, reading buffer included, per byte of the file: about 2.3
// for the default style (its bytes, the rules, their texts and steps).
constexpr size_t kHeapPerRuleByte = 3;

}  // namespace

tRuleChoice::tRuleChoice(std::string rulesOption, std::string configuration)
    : rulesOption_(std::move(rulesOption)), configuration_(std::move(configuration)) {}

tRuleSource tRuleChoice::For(const std::string& sourcePath) {
  if (!rulesOption_.empty()) return {rulesOption_, "given with --rules"};
  if (std::optional<std::string> project = ProjectFile(FolderOf(sourcePath)))
    return {*project, std::string("the project's rule file: the nearest ") + kProjectRuleFileName + " to " +
                          sourcePath + ", in its folder or above"};
  return Configured();
}

std::optional<std::string> tRuleChoice::ProjectFile(const std::string& folder) {
  if (const auto known = projectFiles_.find(folder); known != projectFiles_.end()) return known->second;
  std::optional<std::string> found;
  const fs::path here(folder);
  const std::string candidate = (here / kProjectRuleFileName).string();
  if (IsFile(candidate))
    found = candidate;
  else if (here.has_parent_path() && here.parent_path() != here)
    found = ProjectFile(here.parent_path().string());
  projectFiles_.emplace(folder, found);
  return found;
}

// The configuration is read only for the name of its rule file; the run loads that file itself.
const tRuleSource& tRuleChoice::Configured() {
  if (configured_) return *configured_;
  auto cfg = tZolBaseProperty::MakeRoot<tBeautifierCfgFile>(FromUtf8(configuration_));
  cfg->OpensRuleSet = false;
  const bool hasConfiguration = IsFile(configuration_);
  cfg->Open(String());
  String named = cfg->RuleFile->GetValue();
  if (named.empty()) named = String(kDefaultRuleFileName);
  const std::string path = ToUtf8(cfg->RuleFile->ResolvedPath(named));
  configured_ = tRuleSource{path, hasConfiguration ? "named by the configuration " + configuration_
                                                   : "the default beside the program; there is no configuration " +
                                                         configuration_};
  return *configured_;
}

std::unique_ptr<tLoadedRules> LoadRules(const std::string& path) {
  auto rules = std::make_unique<tLoadedRules>();
  rules->Path = path;
  // The quick reader first; whatever it does not fully understand, errors included, is loaded
  // in full, so that problems are always reported as the full load reports them. It reads only
  // a regular file of a size the full load accepts: a FIFO or a device is left to the full load,
  // which refuses it before reading a byte.
  std::error_code error;
  if (fs::is_regular_file(fs::path(path), error)) {
    // The table takes a few times the file's size, in thousands of small blocks.
    const std::uintmax_t size = fs::file_size(fs::path(path), error);
    if (!error && size <= textfile::kMaxLinesFileBytes) PrefaultHeap(static_cast<size_t>(size) * kHeapPerRuleByte);
    try {
      const textfile::tRawBytes bytes = textfile::ReadRawBytes(FromUtf8(path));
      if (bytes.size() <= textfile::kMaxLinesFileBytes)
        rules->Table = ReadRuleTable(std::string_view(bytes.data(), bytes.size()), FromUtf8(path));
    } catch (const TalvexError&) {
    }
  }
  if (rules->Table) return rules;
  rules->Load = LoadRuleFile(FromUtf8(path));
  if (rules->Load.Loaded()) {
    rules->Table = std::make_unique<tRuleTable>(*rules->Load.RuleSet);
    return rules;
  }
  const tRuleFileProblem* problem = rules->Load.FirstError();
  const std::string message = problem ? ToUtf8(problem->Message) : std::string();
  switch (rules->Load.Status) {
    case tRuleFileLoad::tStatus::Unreadable:
      rules->Error = path + ": " + message;
      break;
    case tRuleFileLoad::tStatus::NotRuleFile:
      rules->Error = path + ": not a rule file" + (message.empty() ? "" : " (" + message + ")");
      break;
    default:
      rules->Error = ToUtf8(ProblemText(FromUtf8(path), *problem));
  }
  return rules;
}

const tLoadedRules& tRuleLibrary::Get(const std::string& path) {
  std::unique_ptr<tLoadedRules>& slot = loaded_[path];
  if (!slot) slot = LoadRules(path);
  return *slot;
}
