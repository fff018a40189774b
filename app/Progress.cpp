/*
 * Shows the progress of a run on one redrawn terminal line and keeps its tally. Worker threads
 * call FileDone as each file ends, and a timer can call Tick; both redraw through the sink only on
 * a terminal, only after the first second, and at most once every 100 ms. Every method takes the
 * mutex, so PrintAbove can clear the line and print a message without interleaving with a redraw.
 * Finish clears the line for good and fixes the end time that Tally reports from then on. The free
 * helpers format the counts and times for the line and for the summary.
 */
#include "app/Progress.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using namespace std::chrono_literals;

constexpr auto kQuietStart = 1s;  // a run this short never shows the line
constexpr auto kRedrawEvery = 100ms;
constexpr int kBarWidth = 20;
// A carriage return, then the escape sequence that erases to the end of the line. This wipes a bar
// that is already drawn.
constexpr std::string_view kClearLine = "\r\x1b[K";

std::string OneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// "1.3 s" under a minute, "2 min 5 s" from then on.
std::string RunTime(double seconds) {
  seconds = std::max(seconds, 0.0);
  // The cut is at 59.95 rather than 60 because "%.1f" would print 59.97 as "60.0 s". From 59.95
  // on, llround gives 60, so that value prints as "1 min 0 s".
  if (seconds < 59.95) return OneDecimal(seconds) + " s";
  const auto whole = static_cast<std::uint64_t>(std::llround(seconds));
  // For example, 125.4 s rounds to 125 and prints as "2 min 5 s".
  return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

// A time left as a clock shows it: "0:07", "12:34", "1:02:03".
std::string ClockTime(double seconds) {
  const auto whole = static_cast<unsigned long long>(std::llround(std::max(seconds, 0.0)));
  char text[48];
  // For example, 3723 s gives "1:02:03" and 754 s gives "12:34". Below an hour the minutes have no
  // padding, so 7 s gives "0:07".
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", whole / 3600, whole / 60 % 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%llu:%02llu", whole / 60, whole % 60);
  return text;
}

}  // namespace

std::string WithThousands(std::uint64_t n) {
  std::string digits = std::to_string(n);
  // Inserts from the right, every three digits. For 1234567, commas go at 4 and then at 1, giving
  // "1,234,567". The loop stops at 0, so "123456" gets no leading comma.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, 1, ',');
  return digits;
}

std::string SummaryLine(tRunKind kind, const tRunTally& tally) {
  const bool check = kind == tRunKind::Check;
  // For example, "formatted 1 file: 0 changed, 0 failed, 1.3 s". Check mode reads "checked ...
  // would change".
  return std::string(check ? "checked " : "formatted ") + WithThousands(tally.Files) +
         (tally.Files == 1 ? " file: " : " files: ") + WithThousands(tally.Changed) +
         (check ? " would change, " : " changed, ") + WithThousands(tally.Failed) + " failed, " +
         RunTime(tally.Seconds);
}

// The start time comes from the injected clock. A test that passes a fake clock thus controls
// every time the object measures.
tProgress::tProgress(std::uint64_t files, std::uint64_t bytes, bool onTerminal, tSink sink, tClock clock)
    : totalFiles_(files),
      totalBytes_(bytes),
      onTerminal_(onTerminal),
      sink_(std::move(sink)),
      clock_(std::move(clock)),
      start_(clock_()) {}

void tProgress::FileDone(std::uint64_t bytes, bool changed, bool failed) {
  const std::lock_guard lock(mutex_);
  ++done_.Files;
  if (changed) ++done_.Changed;
  if (failed) ++done_.Failed;
  bytesDone_ += bytes;
  DrawIfDue();
}

void tProgress::Tick() {
  const std::lock_guard lock(mutex_);
  DrawIfDue();
}

void tProgress::PrintAbove(const std::function<void()>& print) {
  const std::lock_guard lock(mutex_);
  Clear();
  print();
}

void tProgress::Finish() {
  const std::lock_guard lock(mutex_);
  Clear();
  // Only the first Finish records the end, so later calls keep the elapsed time unchanged.
  if (!finished_) end_ = clock_();
  finished_ = true;
}

tRunTally tProgress::Tally() const {
  const std::lock_guard lock(mutex_);
  tRunTally tally = done_;
  // Before Finish, the elapsed time runs to the current moment; after Finish, it stops at the end.
  tally.Seconds = std::chrono::duration<double>((finished_ ? end_ : clock_()) - start_).count();
  return tally;
}

tProgress::tSink tProgress::Writer(std::FILE* stream) {
  return [stream](std::string_view text) {
    // Each piece is flushed at once, so a redrawn line appears immediately and not when a buffer
    // fills.
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
  };
}

void tProgress::DrawIfDue() {
  // Callers hold the mutex. Off a terminal, or after Finish, nothing is ever drawn, so nothing
  // ever needs clearing.
  if (!onTerminal_ || finished_) return;
  const auto now = clock_();
  if (now - start_ <= kQuietStart) return;
  // There is no previous draw the first time, so the first draw after the quiet second is never
  // held back.
  if (lastDraw_ && now - *lastDraw_ < kRedrawEvery) return;
  sink_(Line(std::chrono::duration<double>(now - start_).count()));
  // Marks that a line is on screen, so Clear writes the erase sequence only when there is
  // something to erase.
  shown_ = true;
  lastDraw_ = now;
}

void tProgress::Clear() {
  if (!shown_) return;
  sink_(kClearLine);
  shown_ = false;
}

// "[=====               ] 521/2,084 files  12.3 MB/s  0:07 left", drawn over the last one. The
// share done and the time left go by bytes where the total is known, since sizes vary widely.
std::string tProgress::Line(double seconds) const {
  const bool byBytes = totalBytes_ > 0;
  const double done = static_cast<double>(byBytes ? bytesDone_ : done_.Files);
  const double total = static_cast<double>(byBytes ? totalBytes_ : totalFiles_);
  // Capped at 1 and 0 when the total is zero, so the bar never overflows its width.
  const double share = total > 0 ? std::min(done / total, 1.0) : 0.0;
  // Truncates. For example, 521 KB done of 2,084 KB gives a share of 0.25, which fills 5 of the 20
  // cells.
  const int filled = static_cast<int>(share * kBarWidth);
  const double megabytesPerSecond = seconds > 0 ? static_cast<double>(bytesDone_) / 1e6 / seconds : 0.0;
  std::string line = "\r[" + std::string(filled, '=') + std::string(kBarWidth - filled, ' ') + "] " +
                     WithThousands(done_.Files) + '/' + WithThousands(totalFiles_) + " files  " +
                     OneDecimal(megabytesPerSecond) + " MB/s";
  // The time left assumes the rate so far holds: elapsed × remaining ÷ done. For example, 7 s
  // elapsed at half done leaves 7 s, shown as "0:07".
  if (done > 0 && seconds > 0)
    line += "  " + ClockTime(seconds * std::max(total - done, 0.0) / done) + " left";
  // Clearing what is left of a longer line drawn before.
  return line + "\x1b[K";
}
