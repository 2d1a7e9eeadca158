// The sampling runs of several conditions at once: the blocks of samples of all of them
// (SamplesPerBlock) are shared out among the threads, the longest first. Every block has
// its own stream, so the results for a seed are those of a run one condition after
// another (DrawSamples), on any number of threads.
#pragma once

#include <cstdint>
#include <span>

#include "morv/db/records.h"
#include "morv/sampling/helper_threads.h"
#include "morv/sampling/sampling.h"

namespace morv {

// One condition's run: what DrawSamples needs, and what it gave.
struct ConditionJob {
  int condition = 0;  // 1..4
  ConditionRecord* record = nullptr;
  double mu = 0;
  int samples = 0;
  SampleSource source;
  uint64_t seed = 0;
  // Above 0: each sample's interval mean +- z SE is checked against mu
  // (DrawSampleSpread; morvdb run --coverage).
  double z = 0;
  int drawn = 0;  // results
  StopAnswer stop = StopAnswer::kGoOn;
  int covered = 0;       // of the samples drawn, with z
  double width_sum = 0;  // of their intervals, in sample order
};

// The threads a run uses when not told: the processors this process may run on.
int AvailableThreads();

// Runs the jobs on `threads` threads (this one among them; 0: AvailableThreads()) and
// returns when every sample is drawn (a helper thread may still be ending a copy of a
// block, which it then drops). The callbacks' progress and ask_to_stop are called on the
// calling thread only, a few times a second for every job still running (and progress
// once more at the end): kStopCondition ends that job, kStopRun every job; a stopped
// job's results rest on its samples up to the first one not drawn. (Threads that cannot
// be started leave their share to the others.)
// `helpers`, when given, are the threads besides this one (as many as there are, up to
// threads - 1); else the run starts its own.
void RunConditionsConcurrently(std::span<ConditionJob> jobs, const RunCallbacks& callbacks,
                               int threads = 0, HelperThreads* helpers = nullptr);

}  // namespace morv
