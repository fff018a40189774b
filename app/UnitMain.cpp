#include "app/UnitMain.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "persistence/ErrorList.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "rules/RuleTable.h"
#include "rules/UnitApplyRules.h"
#include "rules/UnitFile.h"

namespace {

std::string ReadStandardInput() {
  std::string bytes;
  char buffer[1 << 16];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) bytes.append(buffer, got);
  if (std::ferror(stdin)) throw TalvexError("Cannot read standard input");
  return bytes;
}

void WriteStandardOutput(const std::vector<std::string>& pieces) {
  for (const std::string& bytes : pieces)
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
      throw TalvexError("Cannot write standard output");
  if (std::fflush(stdout) != 0) throw TalvexError("Cannot write standard output");
}

// The text's lines encoded as the writer would write them.
std::vector<std::string> EncodeText(StringView text, bool keepUtf8) {
  textfile::LineEncoder encoder(keepUtf8);
  textfile::ForEachLine(text, [&](StringView line) { encoder.Add(line); });
  return encoder.Finish();
}

// A rule file named on the command line must be there and be a rule file: formatting silently
// with the initial rules instead would look like success.
void OpenNamedRuleFile(const String& path) {
  tBeautifierFile& ruleSet = EnsureCurrentRuleSet();
  tErrorList errors;
  ruleSet.SetErrors(&errors);
  ruleSet.Open(path);
  ruleSet.SetErrors(nullptr);
  if (!ruleSet.ReadFailure().empty()) throw TalvexError(ruleSet.ReadFailure());
  for (const tError& error : errors)
    if (error.Message == u"Error - wrong file" || error.Message == u"Empty File")
      throw TalvexError(path + u": not a rule file (" + error.Message + u")");
}

void PrintTrace(const tTraceEvent& event) {
  const tBeautifierRule& rule = *event.Rule;
  std::fprintf(stderr, "talvex: trace: %d:%d \"%s\": section \"%s\", rule %d: %s %s\n", event.Line,
               event.Column, ToUtf8(event.Text).c_str(), ToUtf8(event.Section->GetName()).c_str(),
               event.RulePosition, ToUtf8(rule.RuleAction->GetValue()).c_str(),
               ToUtf8(rule.RuleActionParm->GetValue()).c_str());
}

}  // namespace

void RunCommandLine(const tCommandLine& command) {
  const bool fromStdin = command.File == u"-";
  // The text is held once, whole; the token list views it and the written lines go straight
  // into encoded bytes, so a large file is never held as separate lines.
  String text;
  bool keepUtf8 = false;
  {
    const std::string bytes = fromStdin ? ReadStandardInput() : textfile::ReadBytes(command.File);
    keepUtf8 = textfile::HasUtf8Mark(bytes);
    text = textfile::DecodeBytes(bytes);
  }
  const bool toStdout = command.ToStdout || fromStdin;
  if (!toStdout) textfile::WriteBytes(command.File + u".bak", EncodeText(text, keepUtf8));

  // The configuration creates the current rule set and opens the rule file it names.
  auto configuration = tZolBaseProperty::MakeRoot<tBeautifierCfgFile>();
  if (command.RuleFile.empty())
    configuration->Open(String());
  else
    OpenNamedRuleFile(command.RuleFile);

  tRunContext context;
  if (!fromStdin) {
    context.SourceFolder = paths::ExtractFilePath(command.File);
    context.SourceFileName = paths::ExtractFileName(command.File);
  }
  if (command.Trace) context.Trace = PrintTrace;
  const tRuleTable rules(EnsureCurrentRuleSet());
  textfile::LineEncoder encoder(keepUtf8);
  BeautifyText(rules, text, [&](StringView line) { encoder.Add(line); }, context);
  String().swap(text);
  const std::vector<std::string> pieces = encoder.Finish();

  if (toStdout)
    WriteStandardOutput(pieces);
  else
    textfile::WriteBytes(command.File, pieces);
}
