// Formatting one file of a command-line run: read its bytes, run the rules over its text, and
// then, by the run's mode, replace the file (keeping its bytes in FILE.bak), list it, print its
// diff or print its result. A file whose result equals its bytes is never written. A file keeps
// its line-end convention and a UTF-8 mark; everything else is written in Windows-1252 (or
// UTF-8 with a mark when a character needs it).
//
// What a file's run prints goes to a tReport, so that a run over many files on several threads
// can print each file's messages and results in the order of the files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/Options.h"

struct tLoadedRules;

/// Where a file's messages (standard error) and results (standard output) go.
class tReport {
 public:
  virtual ~tReport() = default;
  virtual void Error(std::string_view text) = 0;
  virtual void Output(std::string_view text) = 0;
};

/// A tReport that prints at once.
class tDirectReport : public tReport {
 public:
  void Error(std::string_view text) override;
  void Output(std::string_view text) override;
};

/// A tReport that keeps the text until Flush prints it.
class tHeldReport : public tReport {
 public:
  void Error(std::string_view text) override { held_.push_back({true, std::string(text)}); }
  void Output(std::string_view text) override { held_.push_back({false, std::string(text)}); }
  void Flush();

 private:
  struct tPiece {
    bool error;
    std::string text;
  };
  std::vector<tPiece> held_;
};

/// One file to format.
struct tFileJob {
  std::string Path;            ///< as given or found; "-" for standard input
  std::string StandsFor;       ///< the path the file's rules and lists are found from
  const tLoadedRules* Rules = nullptr;
};

/// How the files of a run are formatted.
struct tFileSettings {
  tMode Mode = tMode::Write;
  bool NoBackup = false;
  bool Quiet = false;
  bool Trace = false;
  bool Colour = false;  ///< colour in diffs
  /// Compare each result's tokens with the source's before it is written or printed, and fail
  /// the file when they differ (--no-verify turns it off, for speed measurements).
  bool Verify = true;
  /// Run the rules again over each result and fail the file when that changes it (--verify-stable).
  bool VerifyStable = false;
};

/// What became of one file.
struct tFileOutcome {
  std::uint64_t Bytes = 0;
  bool Changed = false;  ///< the result differs from the file's bytes
  bool Failed = false;
};

/// Formats one file; every failure is reported, never thrown.
tFileOutcome FormatFile(const tFileJob& job, const tFileSettings& settings, tReport& report);
