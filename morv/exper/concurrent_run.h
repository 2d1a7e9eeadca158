// The sampling runs of several conditions at once, one thread each. Every condition has
// its own generator and its own seed and writes only its own record, so the results for
// a seed are those of a run one condition after another.
#pragma once

#include <cstdint>
#include <span>

#include "morv/db/records.h"
#include "morv/exper/sampling.h"

namespace morv {

// One condition's run: what DrawSamples needs, and what it gave.
struct ConditionJob {
  int condition = 0;  // 1..4
  ConditionRecord* record = nullptr;
  double mu = 0;
  int samples = 0;
  SampleSource source;
  uint64_t seed = 0;
  int drawn = 0;  // results
  StopAnswer stop = StopAnswer::kGoOn;
};

// Runs the jobs together and returns when all have ended. The callbacks' progress and
// ask_to_stop are called on the calling thread only, a few times a second for every job
// still running (and progress once more at the end): kStopCondition ends that job,
// kStopRun every job. (A job whose thread cannot be started runs on the calling thread.)
void RunConditionsConcurrently(std::span<ConditionJob> jobs, const RunCallbacks& callbacks);

}  // namespace morv
