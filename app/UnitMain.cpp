/*
 * Runs a formatting command. Gather turns the paths, a files-from list or standard input into
 * jobs, each tied to the loaded rules that tRuleChoice picks for it, and counts what could not be
 * gathered. RunFormat reports unusable rule files once and builds the settings. It then formats
 * the jobs either on worker threads or one after another, feeding each finished file into a
 * tProgress. The parallel path holds each report in a slot until every earlier file has printed,
 * so output keeps file order. The exit code comes from the progress tally together with the
 * gathering problems.
 */
#include "app/UnitMain.h"

#include "app/HugePages.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/FormatFile.h"
#include "app/Progress.h"
#include "app/RuleChoice.h"
#include "app/SourceWalk.h"
#include "persistence/ZolFile.h"
#include "platform/Strings.h"

namespace {

void PrintError(const std::string& text) { std::fprintf(stderr, "talvex: %s\n", text.c_str()); }

std::string ConfigurationPath() { return ToUtf8(tZolCfgFile::DefaultLocation()); }

// The files of the run, with their rule files; what could not be gathered is printed and counted.
struct tGathered {
  std::vector<tFileJob> Jobs;
  int Problems = 0;
  bool Usage = false;
};

tGathered Gather(const tOptions& options, tRuleChoice& choice, tRuleLibrary& library) {
  tGathered gathered;
  std::vector<std::string> paths = options.Paths;
  // With no paths and no files-from list, a --stdin-filepath alone means standard input, as if "-"
  // had been named.
  if (paths.empty() && !options.StdinFilePath.empty() && options.FilesFrom.empty()) paths.push_back("-");
  tListedPaths listed;
  if (!options.FilesFrom.empty()) {
    listed = ReadFilesFrom(options.FilesFrom);
    for (const tWalkProblem& problem : listed.Problems) PrintError(problem.Path + ": " + problem.Message);
    gathered.Problems += static_cast<int>(listed.Problems.size());
  }
  const bool fromStdin = std::find(paths.begin(), paths.end(), "-") != paths.end();
  // "-" must stand alone; with another path or a files-from list the run stops here, before
  // anything is formatted.
  if (fromStdin && (paths.size() > 1 || !options.FilesFrom.empty())) {
    PrintError("standard input (-) cannot be formatted together with other files");
    gathered.Usage = true;
    return gathered;
  }
  if (fromStdin) {
    tFileJob job{"-", options.StdinFilePath, nullptr};
    // Without a path to stand for, standard input takes its rule file from the current folder.
    job.Rules = &library.Get(choice.For(job.StandsFor.empty() ? "./-" : job.StandsFor).Path);
    gathered.Jobs.push_back(job);
    return gathered;
  }
  // Reaching here means no "-" was given, so a stdin path has no input to describe.
  if (!options.StdinFilePath.empty()) {
    PrintError("--stdin-filepath is for standard input (-)");
    gathered.Usage = true;
    return gathered;
  }
  tWalkOptions walk;
  walk.Excludes = options.Excludes;
  tWalkResult found = CollectSources(paths, listed.Paths, walk);
  for (const tWalkProblem& problem : found.Problems) {
    // Warnings are printed with a prefix but not counted, so they leave the exit code alone.
    PrintError((problem.Warning ? "warning: " : "") + problem.Path + ": " + problem.Message);
    if (!problem.Warning) ++gathered.Problems;
  }
  for (tSourcePath& file : found.Files) {
    tFileJob job{std::move(file.Path), std::string(), nullptr};
    // A file from disk stands for itself, so its own path chooses its rule file.
    job.StandsFor = job.Path;
    job.Rules = &library.Get(choice.For(job.Path).Path);
    gathered.Jobs.push_back(std::move(job));
  }
  return gathered;
}

// Each rule file that cannot be used is told once, before any file is formatted.
void ReportRuleFiles(const std::vector<tFileJob>& jobs) {
  std::vector<const tLoadedRules*> told;
  for (const tFileJob& job : jobs) {
    // Usable rule sets are skipped, and the told list compares addresses, so jobs sharing one
    // loaded rule set print its error once.
    if (job.Rules->Table || std::find(told.begin(), told.end(), job.Rules) != told.end()) continue;
    told.push_back(job.Rules);
    PrintError(job.Rules->Error);
  }
}

int Jobs(const tOptions& options, size_t files) {
  // Zero or one file gives that many threads, which sends the run to FormatInTurn.
  if (files <= 1) return static_cast<int>(files);  // without asking the system for its processors
  int jobs = options.Jobs > 0 ? options.Jobs : static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may answer 0, so at least one thread is kept.
  if (jobs < 1) jobs = 1;
  // For example, --jobs 8 with 3 files gives 3 threads.
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(jobs), files));
}

// One file's result while it waits for its turn to be printed.
struct tSlot {
  tHeldReport Report;
  tFileOutcome Outcome;
  bool Done = false;
};

// Formats the files on worker threads; the calling thread prints each file's report in the
// order of the files as soon as that file is done.
void FormatInParallel(const std::vector<tFileJob>& jobs, const tFileSettings& settings, int threads,
                      tProgress& progress) {
  // One slot per job, at the job's index; only the worker that drew that index writes it.
  std::vector<tSlot> slots(jobs.size());
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable done;
  {
    // The jthreads join when this block ends, after every slot has been printed.
    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        PrepareThreadHeap();
        // fetch_add hands each index to exactly one worker; a worker stops once the counter passes
        // the number of jobs.
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
          tSlot& slot = slots[i];
          slot.Outcome = FormatFile(jobs[i], settings, slot.Report);
          progress.FileDone(slot.Outcome.Bytes, slot.Outcome.Changed, slot.Outcome.Failed);
          // Done is set under the mutex, so the waiting thread sees it together with the Report
          // and Outcome written before it.
          std::lock_guard lock(mutex);
          slot.Done = true;
          done.notify_all();
        }
      });
    }
    // Slots are awaited in file order; a later file that finishes early waits in its slot until
    // the earlier ones have printed.
    for (tSlot& slot : slots) {
      std::unique_lock lock(mutex);
      // Woken now and then while a long file runs, so the progress line keeps moving.
      while (!done.wait_for(lock, std::chrono::milliseconds(100), [&] { return slot.Done; })) {
        // The lock is released around Tick so workers can still mark their files done.
        lock.unlock();
        progress.Tick();
        lock.lock();
      }
      lock.unlock();
      progress.PrintAbove([&] { slot.Report.Flush(); });
      // Replacing the report frees its held text once it has been printed.
      slot.Report = tHeldReport();
    }
  }
}

void FormatInTurn(const std::vector<tFileJob>& jobs, const tFileSettings& settings, tProgress& progress) {
  for (const tFileJob& job : jobs) {
    tDirectReport report;
    const tFileOutcome outcome = FormatFile(job, settings, report);
    // stdout is flushed before the progress line is updated, so the file's output is out first.
    std::fflush(stdout);
    progress.FileDone(outcome.Bytes, outcome.Changed, outcome.Failed);
  }
}

}  // namespace

int RunFormat(const tOptions& options) {
  tRuleLibrary library;
  return RunFormat(options, library);
}

int RunFormat(const tOptions& options, tRuleLibrary& library) {
  tRuleChoice choice(options.RuleFile, ConfigurationPath());
  tGathered gathered = Gather(options, choice, library);
  // Usage problems end the run before any file is formatted.
  if (gathered.Usage) return kExitUsageOrError;
  const std::vector<tFileJob>& jobs = gathered.Jobs;
  if (options.Mode == tMode::Stdout && jobs.size() > 1) {
    PrintError("--stdout takes one file; " + std::to_string(jobs.size()) + " were given");
    return kExitUsageOrError;
  }
  ReportRuleFiles(jobs);

  tFileSettings settings;
  settings.Mode = options.Mode;
  // A lone "-" in write mode has no file to write back to, so its result goes to standard output.
  if (jobs.size() == 1 && jobs.front().Path == "-" && settings.Mode == tMode::Write) settings.Mode = tMode::Stdout;
  settings.NoBackup = options.NoBackup;
  settings.Quiet = options.Quiet;
  settings.Trace = options.Trace;
  settings.Verify = !options.NoVerify;
  settings.VerifyStable = options.VerifyStable;
  // Auto colours the output only when standard output is a terminal.
  settings.Colour = options.Colour == tColour::Always || (options.Colour == tColour::Auto && ::isatty(STDOUT_FILENO));

  const bool terminal = ::isatty(STDERR_FILENO) != 0;
  // The progress line shows only on a terminal's standard error, and not when quiet.
  tProgress progress(jobs.size(), 0, terminal && !options.Quiet, tProgress::Writer(stderr));
  const int threads = Jobs(options, jobs.size());
  if (threads > 1)
    FormatInParallel(jobs, settings, threads, progress);
  else
    FormatInTurn(jobs, settings, progress);
  progress.Finish();

  tRunTally tally = progress.Tally();
  const bool check = settings.Mode == tMode::Check || settings.Mode == tMode::Diff;
  if (!options.Quiet && (terminal || options.Verbose) && settings.Mode != tMode::Stdout)
    std::fprintf(stderr, "%s\n", SummaryLine(check ? tRunKind::Check : tRunKind::Format, tally).c_str());
  const bool failed = tally.Failed > 0 || gathered.Problems > 0;
  // Check and diff runs answer kExitUsageOrError on any failure or gathering problem, otherwise
  // kExitFailure when a file would change, otherwise kExitOk; a format run answers kExitFailure
  // only on failures or problems.
  if (check) return failed ? kExitUsageOrError : tally.Changed > 0 ? kExitFailure : kExitOk;
  return failed ? kExitFailure : kExitOk;
}

int RunWhichRules(const tOptions& options) {
  tRuleChoice choice(options.RuleFile, ConfigurationPath());
  const tRuleSource source = choice.For(options.WhichRules);
  // The rule file's path, then on an indented line the reason it was chosen.
  std::printf("%s\n  %s\n", source.Path.c_str(), source.Origin.c_str());
  return kExitOk;
}
