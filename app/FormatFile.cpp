#include "app/FormatFile.h"

#include <cstdio>
#include <exception>
#include <new>
#include <vector>

#include "app/RuleChoice.h"
#include "app/UnifiedDiff.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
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

bool SameBytes(const std::vector<std::string>& pieces, std::string_view bytes) {
  size_t at = 0;
  for (const std::string& piece : pieces) {
    if (bytes.substr(at, piece.size()) != piece) return false;
    at += piece.size();
  }
  return at == bytes.size();
}

std::string Joined(const std::vector<std::string>& pieces) {
  size_t size = 0;
  for (const std::string& piece : pieces) size += piece.size();
  std::string bytes;
  bytes.reserve(size);
  for (const std::string& piece : pieces) bytes += piece;
  return bytes;
}

std::string TraceLine(const tTraceEvent& event) {
  const tBeautifierRule& rule = *event.Rule;
  return "talvex: trace: " + std::to_string(event.Line) + ":" + std::to_string(event.Column) + " \"" +
         ToUtf8(event.Text) + "\": section \"" + ToUtf8(event.Section->GetName()) + "\", rule " +
         std::to_string(event.RulePosition) + ": " + ToUtf8(rule.RuleAction->GetValue()) + " " +
         ToUtf8(rule.RuleActionParm->GetValue()) + "\n";
}

// The file's bytes run through its rules: the result's bytes, in pieces.
std::vector<std::string> Formatted(const tFileJob& job, const tFileSettings& settings, std::string_view bytes,
                                   tReport& report) {
  String text = textfile::DecodeBytes(bytes);
  tRunContext context;
  if (!job.StandsFor.empty()) {
    const String path = FromUtf8(job.StandsFor);
    context.SourceFolder = paths::ExtractFilePath(path);
    context.SourceFileName = paths::ExtractFileName(path);
  }
  context.Warn = [&report](const String& message) { report.Error("talvex: warning: " + ToUtf8(message) + "\n"); };
  if (settings.Trace) context.Trace = [&report](const tTraceEvent& event) { report.Error(TraceLine(event)); };
  textfile::LineEncoder encoder(textfile::HasUtf8Mark(bytes), textfile::LineEndOf(StringView(text)));
  BeautifyText(*job.Rules->Table, text, [&](StringView line) { encoder.Add(line); }, context);
  return encoder.Finish();
}

void Deliver(const tFileJob& job, const tFileSettings& settings, const std::string& bytes,
             const std::vector<std::string>& result, bool changed, tReport& report) {
  switch (settings.Mode) {
    case tMode::Write:
      if (!changed) return;
      if (!settings.NoBackup) textfile::WriteBytes(FromUtf8(job.Path + ".bak"), bytes);
      textfile::WriteBytes(FromUtf8(job.Path), result);
      return;
    case tMode::Check:
      if (changed && !settings.Quiet) report.Output(job.Path + "\n");
      return;
    case tMode::Diff:
      if (changed)
        report.Output(UnifiedDiff(bytes, Joined(result), job.Path,
                                  settings.Colour ? tDiffColour::Ansi : tDiffColour::Plain));
      return;
    case tMode::Stdout:
      for (const std::string& piece : result) report.Output(piece);
      return;
  }
}

}  // namespace

void tDirectReport::Error(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

void tDirectReport::Output(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) throw TalvexError("Cannot write standard output");
}

void tHeldReport::Flush() {
  for (const tPiece& piece : held_) {
    if (piece.error)
      std::fwrite(piece.text.data(), 1, piece.text.size(), stderr);
    else
      std::fwrite(piece.text.data(), 1, piece.text.size(), stdout);
  }
  held_.clear();
  std::fflush(stdout);
}

tFileOutcome FormatFile(const tFileJob& job, const tFileSettings& settings, tReport& report) {
  tFileOutcome outcome;
  const std::string& name = job.Path == "-" && !job.StandsFor.empty() ? job.StandsFor : job.Path;
  try {
    const std::string bytes = job.Path == "-" ? ReadStandardInput() : textfile::ReadBytes(FromUtf8(job.Path));
    outcome.Bytes = bytes.size();
    if (job.Rules == nullptr || !job.Rules->Table) {  // its rule file's error is told once, elsewhere
      outcome.Failed = true;
      return outcome;
    }
    const std::vector<std::string> result = Formatted(job, settings, bytes, report);
    outcome.Changed = !SameBytes(result, bytes);
    Deliver(job, settings, bytes, result, outcome.Changed, report);
  } catch (const TalvexError& e) {
    report.Error("talvex: " + name + ": " + ToUtf8(e.Message()) + "\n");
    outcome.Failed = true;
  } catch (const std::bad_alloc&) {
    report.Error("talvex: " + name + ": out of memory\n");
    outcome.Failed = true;
  } catch (const std::exception& e) {
    report.Error("talvex: " + name + ": " + e.what() + "\n");
    outcome.Failed = true;
  }
  return outcome;
}
