// The progress line and the summary of a run over many files. Workers report each file as it is
// done; when standard error is a terminal and the run has lasted more than a second, a line there
// shows the files done, the speed and the time left, redrawn in place at most every 100 ms and
// cleared by Finish: "[=====               ] 521/2,084 files  12.3 MB/s  0:07 left" (a MB is a
// million bytes). Time comes from an injected clock and text goes to an injected sink, so the
// line's behaviour does not depend on a real terminal or on waiting.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

enum class tRunKind {
  Format,
  Check,  ///< --check and --diff: nothing is written, files "would change"
};

/// What a run did, for its summary.
struct tRunTally {
  std::uint64_t Files = 0;
  std::uint64_t Changed = 0;  ///< in a check: would change
  std::uint64_t Failed = 0;
  double Seconds = 0;
};

/// "formatted 2,084 files: 37 changed, 0 failed, 1.3 s", or for a check "checked 1 file: 0 would
/// change, 0 failed, 0.2 s"; from a minute on the time reads "2 min 5 s".
std::string SummaryLine(tRunKind kind, const tRunTally& tally);

/// 2084 as "2,084".
std::string WithThousands(std::uint64_t n);

class tProgress {
 public:
  using tClock = std::function<std::chrono::steady_clock::time_point()>;
  /// Receives the line's text, control characters included; called with the progress locked.
  using tSink = std::function<void(std::string_view)>;

  /// The run starts now. files and bytes are its totals, bytes 0 when unknown (the time left then
  /// follows the files). Without onTerminal nothing is ever drawn; only the tally is kept.
  tProgress(std::uint64_t files, std::uint64_t bytes, bool onTerminal, tSink sink,
            tClock clock = std::chrono::steady_clock::now);

  /// Counts a file of the given size; from any thread. Draws the line when it is due.
  void FileDone(std::uint64_t bytes, bool changed, bool failed);
  /// Draws the line when it is due, for a thread waiting while one long file is formatted.
  void Tick();
  /// Runs print with the line cleared, so that a message does not run into it; the line comes
  /// back when it is next due.
  void PrintAbove(const std::function<void()>& print);
  /// Clears the line for good; call it before printing the summary.
  void Finish();

  /// The counts so far and the time since the start.
  tRunTally Tally() const;

  /// A sink that writes to a C stream and flushes it.
  static tSink Writer(std::FILE* stream);

 private:
  void DrawIfDue();  // with mutex_ held
  void Clear();      // with mutex_ held
  std::string Line(double seconds) const;

  const std::uint64_t totalFiles_, totalBytes_;
  const bool onTerminal_;
  const tSink sink_;
  const tClock clock_;
  const std::chrono::steady_clock::time_point start_;
  mutable std::mutex mutex_;
  tRunTally done_;  // Seconds unused: Tally works it out
  std::uint64_t bytesDone_ = 0;
  bool shown_ = false;  // the line is on the screen
  bool finished_ = false;
  std::chrono::steady_clock::time_point end_{};
  std::optional<std::chrono::steady_clock::time_point> lastDraw_;
};
