// tProgress and the summary of a run: the line is drawn by a clock the test moves, into a string.
#include "app/Progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A clock that stands still until the test moves it, or moves by a step each time it is read;
// safe to read from several threads.
class tFakeClock {
 public:
  // Each read returns the current time and then adds the step. A step of 0 keeps the clock still,
  // while a step of 1 ms gives 0, 1 ms, 2 ms and so on.
  explicit tFakeClock(std::chrono::nanoseconds stepPerRead = 0ns) : step_(stepPerRead.count()) {}
  void Set(std::chrono::nanoseconds sinceStart) { now_ = sinceStart.count(); }
  // The returned function captures this, so the clock must outlive the tProgress that reads it.
  tProgress::tClock Function() {
    return [this] {
      return std::chrono::steady_clock::time_point(std::chrono::nanoseconds(now_.fetch_add(step_)));
    };
  }

 private:
  // fetch_add is atomic, so workers reading the clock at the same time each get a different time.
  std::atomic<std::int64_t> now_{0};
  const std::int64_t step_;
};

// A progress over 4 files of 4,000,000 bytes in all, drawing into Out.
struct tTerminal {
  // Clock and Out are declared before Progress, so both are built before the tProgress constructor
  // receives the lambda that appends to Out and Clock.Function().
  explicit tTerminal(bool onTerminal = true, std::uint64_t files = 4, std::uint64_t bytes = 4'000'000)
      : Progress(
            files, bytes, onTerminal, [this](std::string_view text) { Out += text; }, Clock.Function()) {}
  tFakeClock Clock;
  std::string Out;
  tProgress Progress;
};

// Counts the "\r[" that starts each drawn line. The closing clear "\r\x1b[K" has no "[" after
// "\r", so it is not counted.
size_t Draws(const std::string& out) {
  size_t count = 0;
  for (size_t at = out.find("\r["); at != std::string::npos; at = out.find("\r[", at + 1)) ++count;
  return count;
}

TEST(Progress, SummaryLines) {
  struct Case {
    tRunKind kind;
    tRunTally tally;
    const char* expected;
  } cases[] = {
      {tRunKind::Format, {2084, 37, 0, 1.3}, "formatted 2,084 files: 37 changed, 0 failed, 1.3 s"},
      {tRunKind::Check, {2084, 37, 0, 1.3}, "checked 2,084 files: 37 would change, 0 failed, 1.3 s"},
      {tRunKind::Format, {1, 1, 1, 0.04}, "formatted 1 file: 1 changed, 1 failed, 0.0 s"},
      {tRunKind::Check, {0, 0, 0, 0}, "checked 0 files: 0 would change, 0 failed, 0.0 s"},
      {tRunKind::Format,
       {1'234'567, 1000, 12, 125.4},
       "formatted 1,234,567 files: 1,000 changed, 12 failed, 2 min 5 s"},
      {tRunKind::Check, {3, 0, 0, 59.97}, "checked 3 files: 0 would change, 0 failed, 1 min 0 s"},
  };
  for (const Case& c : cases) EXPECT_EQ(SummaryLine(c.kind, c.tally), c.expected);
  EXPECT_EQ(WithThousands(999), "999");
  EXPECT_EQ(WithThousands(1000), "1,000");
  EXPECT_EQ(WithThousands(UINT64_MAX), "18,446,744,073,709,551,615");
}

// Nothing is drawn at 500 ms or at exactly 1000 ms. The first draw comes at 1001 ms. A progress
// that is not on a terminal writes nothing at all, even at Finish.
TEST(Progress, TheLineWaitsForTheFirstSecondAndATerminal) {
  tTerminal terminal;
  terminal.Clock.Set(500ms);
  terminal.Progress.FileDone(1000, false, false);
  terminal.Clock.Set(1000ms);
  terminal.Progress.Tick();
  EXPECT_EQ(terminal.Out, "");
  terminal.Clock.Set(1001ms);
  terminal.Progress.Tick();
  EXPECT_EQ(Draws(terminal.Out), 1u);

  tTerminal pipe(false);
  pipe.Clock.Set(5s);
  pipe.Progress.FileDone(1000, true, false);
  pipe.Progress.Finish();
  EXPECT_EQ(pipe.Out, "");
}

// The bar has 20 cells, and 1 of 4 files fills 5 of them. The speed is 1,000,000 bytes in 2 s,
// which is 0.5 MB/s. The remaining 3,000,000 bytes at that speed take 6 s, shown as "0:06".
TEST(Progress, TheLineShowsFilesSpeedAndTimeLeft) {
  tTerminal terminal;
  terminal.Clock.Set(2s);
  terminal.Progress.FileDone(1'000'000, true, false);
  // A quarter of the bytes in 2 s: 0.5 MB/s, 6 s to go.
  EXPECT_EQ(terminal.Out, "\r[=====               ] 1/4 files  0.5 MB/s  0:06 left\x1b[K");
}

// With no byte total, time left is estimated from files. One file of 3 in 3 s leaves 2 files,
// which take 6 s. The bar shows 6 of 20 cells, since 20/3 is rounded down. Before any file is
// done, no time left is shown.
TEST(Progress, FiguresWithoutBytesOrFilesDone) {
  tTerminal terminal(true, 3, 0);  // total bytes unknown
  terminal.Clock.Set(2s);
  terminal.Progress.Tick();
  EXPECT_EQ(terminal.Out, "\r[                    ] 0/3 files  0.0 MB/s\x1b[K");  // no time left yet
  terminal.Out.clear();
  terminal.Clock.Set(3s);
  terminal.Progress.FileDone(0, false, false);
  EXPECT_EQ(terminal.Out, "\r[======              ] 1/3 files  0.0 MB/s  0:06 left\x1b[K");  // by files
}

// Draws come at 1500, 1600 and 1700 ms. Ticks at 1550, 1599 and 1650 ms fall within 100 ms of the
// last draw and are skipped. Finish ends the output with a clear, and after Finish a FileDone
// draws nothing.
TEST(Progress, RedrawnAtMostEvery100msAndClearedAtTheEnd) {
  tTerminal terminal;
  for (auto at : {1500ms, 1550ms, 1599ms, 1600ms, 1650ms, 1700ms}) {
    terminal.Clock.Set(at);
    terminal.Progress.Tick();
  }
  EXPECT_EQ(Draws(terminal.Out), 3u);  // at 1.5 s, 1.6 s and 1.7 s
  terminal.Progress.Finish();
  EXPECT_TRUE(terminal.Out.ends_with("\x1b[K\r\x1b[K")) << terminal.Out;
  terminal.Out.clear();
  terminal.Clock.Set(5s);
  terminal.Progress.FileDone(10, false, false);
  EXPECT_EQ(terminal.Out, "");
}

// PrintAbove clears the line before running the callback and does not redraw straight away. The
// next Tick, 100 ms after the last draw, draws the line once.
TEST(Progress, MessagesPrintWithTheLineCleared) {
  tTerminal terminal;
  terminal.Clock.Set(2s);
  terminal.Progress.Tick();
  terminal.Out.clear();
  terminal.Progress.PrintAbove([&terminal] { terminal.Out += "talvex: a.pas: bad\n"; });
  EXPECT_EQ(terminal.Out, "\r\x1b[Ktalvex: a.pas: bad\n");
  terminal.Clock.Set(2100ms);
  terminal.Progress.Tick();
  EXPECT_EQ(Draws(terminal.Out), 1u);
}

// Seconds stop at Finish: the tally reads 2.5 even though the clock is at 10 s when it is asked. A
// progress that is not on a terminal still counts files.
TEST(Progress, TallyStopsWithTheRun) {
  tTerminal terminal(false);
  terminal.Progress.FileDone(10, true, false);
  terminal.Progress.FileDone(10, false, true);
  terminal.Clock.Set(2500ms);
  terminal.Progress.Finish();
  terminal.Clock.Set(10s);
  const tRunTally tally = terminal.Progress.Tally();
  EXPECT_EQ(tally.Files, 2u);
  EXPECT_EQ(tally.Changed, 1u);
  EXPECT_EQ(tally.Failed, 1u);
  EXPECT_DOUBLE_EQ(tally.Seconds, 2.5);
}

// Four threads report 1000 files each, and only thread 0 marks its files as changed, which gives
// 1000 changed. The jthreads join when the block ends, before Finish is called.
TEST(Progress, WorkersReportAtOnceWithoutMixingLines) {
  tFakeClock clock(1ms);  // every reading moves time on, so the line is drawn again and again
  std::string out;
  tProgress progress(
      4000, 0, true, [&out](std::string_view text) { out += text; }, clock.Function());
  {
    std::vector<std::jthread> workers;
    for (int w = 0; w < 4; ++w)
      workers.emplace_back([&progress, w] {
        for (int i = 0; i < 1000; ++i) progress.FileDone(100, w == 0, false);
      });
  }
  progress.Finish();
  EXPECT_EQ(progress.Tally().Files, 4000u);
  EXPECT_EQ(progress.Tally().Changed, 1000u);
  ASSERT_GT(Draws(out), 10u);
  ASSERT_TRUE(out.ends_with("\r\x1b[K"));
  // Every line drawn whole: "\r[", the bar, the figures, "\x1b[K".
  for (size_t at = out.find("\r["); at != std::string::npos; at = out.find("\r[", at + 1)) {
    // A drawn line ends at its "\x1b[K". The checks below require the total "4,000" inside it and
    // no other "\r", so no two writes interleaved.
    const size_t end = out.find("\x1b[K", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = out.substr(at, end - at);
    EXPECT_NE(line.find("/4,000 files  "), std::string::npos) << line;
    EXPECT_EQ(line.find('\r', 1), std::string::npos) << line;
  }
}

}  // namespace
