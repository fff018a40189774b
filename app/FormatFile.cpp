#include "app/FormatFile.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <vector>

#include "app/RuleChoice.h"
#include "app/UnifiedDiff.h"
#include "tokenizer/FormatOff.h"
#include "tokenizer/LargeBlock.h"
#include "tokenizer/ProgramCheck.h"
#include "platform/Error.h"
#include "platform/FileReplace.h"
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

// " (line N)": the first line where two texts differ.
std::string FirstDifference(std::string_view a, std::string_view b) {
  int line = 1;
  for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i)
    if (a[i] == '\n' || (a[i] == '\r' && (i + 1 == a.size() || a[i + 1] != '\n'))) ++line;
  return " (line " + std::to_string(line) + ")";
}

std::string TraceLine(const tTraceEvent& event) {
  const tTableRule& rule = *event.Rule;
  return "talvex: trace: " + std::to_string(event.Line) + ":" + std::to_string(event.Column) + " \"" +
         ToUtf8(event.Text) + "\": section \"" + ToUtf8(event.Section->GetName()) + "\", rule " +
         std::to_string(event.RulePosition) + ": " + ToUtf8(rule.ActionText()) + " " +
         ToUtf8(rule.ParmText()) + ToUtf8(rule.ConditionsText()) + (event.Again > 0 ? " (again)" : "") + "\n";
}

tRunContext ContextFor(const tFileJob& job, const tFileSettings& settings, tReport& report) {
  tRunContext context;
  if (!job.StandsFor.empty()) {
    const String path = FromUtf8(job.StandsFor);
    const String folder = paths::ExtractFilePath(path);
    context.SourceFolder = folder.empty() ? String(u"./") : folder;
    context.SourceFileName = paths::ExtractFileName(path);
  }
  context.Warn = [&report](const String& message) { report.Error("talvex: warning: " + ToUtf8(message) + "\n"); };
  if (settings.Trace) context.Trace = [&report](const tTraceEvent& event) { report.Error(TraceLine(event)); };
  return context;
}

// A further run over the same source, to look closer at it: what the first run told is not told
// again, and it keeps no list.
tRunContext RunAgain(const tRunContext& context) {
  tRunContext again = context;
  again.Warn = [](const String&) {};
  again.Trace = nullptr;
  again.KeepPrivateList = nullptr;
  return again;
}

// The text of a source. One that does not decode, or holds a NUL (a program, not a source), is
// refused: read leniently, its bytes would come back as U+FFFD in the result.
String SourceText(std::string_view bytes) {
  try {
    return textfile::DecodeSource(bytes);
  } catch (const TalvexError& e) {
    throw TalvexError(e.Message() + u"; nothing was written");
  }
}

// The Windows-1252 bytes of `text`, made while the text gives its memory back piece by piece, so
// that the two are not held whole at once beside the result; the text is cleared. A text of one
// piece keeps its pages: they go back to the heap with it, and the next file would pay a fault
// for each of them again.
std::string Cp1252Releasing(String& text) {
  constexpr size_t kPiece = size_t(1) << 20;
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t at = 0; at < text.size(); at += kPiece) {
    textfile::AppendCp1252(StringView(text).substr(at, kPiece), bytes);
    if (text.size() > kPiece) LargeBlock::GiveBack(text.data() + at, std::min(kPiece, text.size() - at) * sizeof(char16_t));
  }
  String().swap(text);
  return bytes;
}

// The bytes of a text run through the file's rules, in pieces. With `held`, the source's bytes
// (which `bytes` views) are not kept while the rules run where the text gives them back exactly:
// a Windows-1252 source is its text, byte for character, so its bytes are let go once decoded
// and made again from the text at the end. The token list is largest when the rules are done, and
// the bytes would otherwise sit beside it. After a failure `held` may be empty.
std::vector<std::string> Formatted(const tFileJob& job, std::string_view bytes, const tRunContext& context,
                                   std::string* held = nullptr) {
  String text = SourceText(bytes);
  textfile::LineEncoder encoder(textfile::HasUtf8Mark(bytes), textfile::LineEndOf(StringView(text)));
  const bool remake = held != nullptr && textfile::IsCp1252Source(bytes);
  if (remake) std::string().swap(*held);  // `bytes` is not read from here on
  BeautifyText(*job.Rules->Table, text, encoder, context);
  if (remake) *held = Cp1252Releasing(text);
  return encoder.Finish();
}

bool HasUtf16Mark(std::string_view bytes) { return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"); }

// Whether "talvex" stands in the bytes in any case: a text without it has no region to keep.
bool MentionsTalvex(std::string_view bytes) {
  constexpr std::string_view kWord = "talvex";
  const auto same = [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a | 0x20) : a) == b; };
  // Found by its rare last letter (memchr is quick): each "x" or "X" is checked for the letters
  // before it.
  constexpr size_t kLast = kWord.size() - 1;
  for (const char last : {'x', 'X'})
    for (size_t at = bytes.find(last, kLast); at != std::string_view::npos; at = bytes.find(last, at + 1))
      if (std::equal(kWord.begin(), kWord.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at - kLast), same))
        return true;
  return false;
}

// Puts the source's fenced-off regions back into the result.
void KeepRegions(std::string_view bytes, std::vector<std::string>& result) {
  if (!MentionsTalvex(bytes) && !HasUtf16Mark(bytes)) return;
  if (!HasUtf16Mark(bytes)) {
    if (std::optional<std::string> kept = KeepFormatOffRegions<char>(bytes, Joined(result)))
      result = {std::move(*kept)};
    return;
  }
  // A UTF-16 source is written in another encoding: the regions go back as characters.
  const String source = textfile::DecodeBytes(bytes);
  const String formatted = textfile::DecodeBytes(Joined(result));
  const std::optional<String> kept = KeepFormatOffRegions<char16_t>(source, formatted);
  if (!kept) return;
  textfile::LineEncoder encoder(!result.empty() && textfile::HasUtf8Mark(result.front()),
                                textfile::LineEndOf(StringView(source)));
  textfile::ForEachLine(StringView(*kept), [&](StringView line) { encoder.Add(line); });
  result = encoder.Finish();
}

std::optional<tProgramChange> ProgramChange(std::string_view bytes, const std::vector<std::string>& result) {
  const bool resultUtf8 = !result.empty() && textfile::HasUtf8Mark(result.front());
  if (!HasUtf16Mark(bytes) && resultUtf8 == textfile::HasUtf8Mark(bytes))
    return FindProgramChange({bytes}, tTextPieces<char>(result.begin(), result.end()), resultUtf8);
  // The result is in another encoding than the source: both are compared as characters.
  const String source = textfile::DecodeBytes(bytes);
  const String formatted = textfile::DecodeBytes(Joined(result));
  return FindProgramChange({StringView(source)}, {StringView(formatted)});
}

// The rules that acted on the source token where the program changed (or, when none did, the
// last one before it), found by running the rules again with a trace; empty when none acted.
std::string RulesNear(const tFileJob& job, std::string_view bytes, const tProgramChange& change,
                      const tRunContext& first) {
  const int end = change.Column + std::max<int>(1, static_cast<int>(change.Before.size()));
  std::vector<std::string> inside;
  std::string before;
  tRunContext context = RunAgain(first);
  context.Trace = [&](const tTraceEvent& event) {
    const std::string rule = "rule " + std::to_string(event.RulePosition) + " of section \"" +
                             ToUtf8(event.Section->GetName()) + "\" (" + ToUtf8(event.Rule->ActionText()) + " " +
                             ToUtf8(event.Rule->ParmText()) + ")";
    if (event.Line == change.Line && event.Column >= change.Column && event.Column < end) {
      if (inside.size() < 3 && std::find(inside.begin(), inside.end(), rule) == inside.end()) inside.push_back(rule);
    } else if (event.Line < change.Line || (event.Line == change.Line && event.Column < change.Column)) {
      before = rule;
    }
  };
  try {
    Formatted(job, bytes, context);
  } catch (const TalvexError&) {
  }
  if (inside.empty()) return before;
  std::string rules = inside.front();
  for (size_t i = 1; i < inside.size(); ++i) rules += (i + 1 == inside.size() ? " and " : ", ") + inside[i];
  return rules;
}

// The path a diff names: relative to the current folder where the file is inside it, without
// "./" steps, so that "patch -p1" and "git apply" run in the current folder find the file. A file
// elsewhere is named from the root without its leading "/" (as git does: "a/tmp/x.pas"), so
// "patch -p1" run in the root finds it.
std::string DiffPath(const std::string& path) {
  namespace fs = std::filesystem;
  fs::path shown = fs::path(path).lexically_normal();
  if (shown.is_absolute()) {
    std::error_code error;
    const fs::path relative = shown.lexically_relative(fs::current_path(error));
    shown = !error && !relative.empty() && *relative.begin() != ".." ? relative : shown.relative_path();
  }
  return shown.generic_string();
}

// Replaces the file, its old bytes going first to FILE.bak, which takes the file's owner, group
// and mode (a copy of a private file stays private). A file with several names (hard links) is
// rewritten in place so that they stay one file: acceptable only because its backup is on the
// disk by then, so that a failure or a kill half-way still leaves the old bytes whole there.
void WriteOver(const tFileJob& job, const tFileSettings& settings, const std::string& bytes,
               const std::vector<std::string>& result, tReport& report) {
  const String path = FromUtf8(job.Path);
  try {
    filereplace::CheckWritable(path);
  } catch (const TalvexError& e) {
    throw TalvexError(e.Message() + u"; nothing was written");
  }
  const std::vector<std::string_view> pieces(result.begin(), result.end());
  const bool linked = filereplace::LinkCount(path) > 1;
  if (settings.NoBackup) {
    if (linked)
      report.Error("talvex: warning: " + job.Path +
                   ": has other names (hard links); without a backup it is written as a new file, and they keep "
                   "the old text\n");
    filereplace::Replace(path, pieces);
    return;
  }
  filereplace::Replace(FromUtf8(job.Path + ".bak"), {bytes}, filereplace::tTemporary::Unnamed, path);
  if (!linked) {
    filereplace::Replace(path, pieces);
    return;
  }
  try {
    filereplace::RewriteInPlace(path, pieces);
  } catch (const TalvexError& e) {
    throw TalvexError(e.Message() + u"; its old text is in " + path + u".bak");
  }
}

void Deliver(const tFileJob& job, const std::string& name, const tFileSettings& settings, const std::string& bytes,
             const std::vector<std::string>& result, bool changed, tReport& report) {
  switch (settings.Mode) {
    case tMode::Write:
      if (changed) WriteOver(job, settings, bytes, result, report);
      return;
    case tMode::Check:
      if (changed && !settings.Quiet) report.Output(name + "\n");
      return;
    case tMode::Diff:
      if (changed)
        report.Output(UnifiedDiff(bytes, Joined(result), DiffPath(name),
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
    std::string bytes = job.Path == "-" ? ReadStandardInput() : textfile::ReadBytes(FromUtf8(job.Path));
    outcome.Bytes = bytes.size();
    if (job.Rules == nullptr || !job.Rules->Table) {  // its rule file's error is told once, elsewhere
      outcome.Failed = true;
      return outcome;
    }
    tRunContext context = ContextFor(job, settings, report);
    // Only the mode that replaces the source keeps its private list, and only once the source is
    // safely written (or already formatted): a file refused below records no words either.
    std::optional<capitalise::tPrivateListFile> privateList;
    if (settings.Mode == tMode::Write)
      context.KeepPrivateList = [&](capitalise::tPrivateListFile list) { privateList = std::move(list); };
    std::vector<std::string> result = Formatted(job, bytes, context, &bytes);
    KeepRegions(bytes, result);
    outcome.Changed = !SameBytes(result, bytes);
    if (outcome.Changed && settings.Verify) {
      if (const std::optional<tProgramChange> change = ProgramChange(bytes, result)) {
        const std::string rule = RulesNear(job, bytes, *change, context);
        report.Error("talvex: " + name + ":" + std::to_string(change->Line) + ":" + std::to_string(change->Column) +
                     ": the result would change the program here (\"" + change->Before + "\" became \"" +
                     change->After + "\")" + (rule.empty() ? "" : ", after " + rule) + "; nothing was written\n");
        outcome.Failed = true;
        return outcome;
      }
    }
    if (outcome.Changed && settings.VerifyStable) {
      const std::string once = Joined(result);
      std::vector<std::string> again = Formatted(job, once, RunAgain(context));
      KeepRegions(once, again);
      if (!SameBytes(again, once)) {
        report.Error("talvex: " + name + ": a second run would change the result again" +
                     FirstDifference(once, Joined(again)) + "; the style is not stable here\n");
        outcome.Failed = true;
        return outcome;
      }
    }
    Deliver(job, name, settings, bytes, result, outcome.Changed, report);
    if (privateList) privateList->Write(context.Warn);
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
