// An experiment from its design (morv/sampling/design.h) to its saved results: the
// preparation and run of all active conditions, and saving into an experiment slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "morv/db/db_files.h"
#include "morv/db/records.h"
#include "morv/sampling/coverage.h"
#include "morv/sampling/helper_threads.h"
#include "morv/sampling/sampling.h"
#include "morv/store/huge_array.h"

namespace morv {

inline constexpr char kSamplingSizeIncorrect[] = "Sampling size incorrect!";
inline constexpr char kMustSpecifySamples[] = "Must specify number of samples!";
inline constexpr char kMustSpecifyVariable[] = "Must specify a variable 1 - 17!";
inline constexpr char kVariableNotActive[] = "Variable not active!";
inline constexpr char kMustSpecifyType[] = "Must specify sampling type!";
inline constexpr char kMissingCaseIncorrect[] = "Missing case incorrect!";
inline constexpr char kErrorInSampling[] = "Error occurred in sampling!";
inline constexpr char kNumberOfSamplesChanged[] = "Number of samples changed!";
inline constexpr char kPopulationChangedNotSaved[] =
    "Population changed during the run: not saved!";

// Opening an experiment slot: S (asked and drawn) and the four designs from its record.
void ApplyExperimentRecord(const ExperimentRecord& record, ExperimentState& state);

struct ConductResult {
  bool ok = false;                  // samples_selected: every active condition was run
  bool run_stopped = false;         // a kStopRun answer ended the run (nothing to save)
  std::vector<int> changed;         // conditions stopped early: "Number of samples changed!"
  std::string message;              // on failure: "Error occurred in sampling!", or what is
                                    // wrong with a damaged value file
  bool value_file_damaged = false;  // the value file's size is not a whole number of values
  size_t largest_block_bytes = 0;   // on failure: the largest free memory block
  std::array<Coverage, kConditionCount> coverage{};  // with a coverage level
};

// How the conditions of one experiment are run.
enum class RunMode {
  // One after another, each condition's values in memory only while it is prepared or
  // sampled, the callbacks after every sample (the screen, with its progress per sample).
  kOneAfterAnother,
  // All at once, the blocks of samples of every condition spread over the threads, every
  // condition's values loaded once (a batch run). The callbacks come from the calling
  // thread a few times a second, see RunConditionsConcurrently. The numbers for a seed
  // are the same as one after another, on any number of threads.
  kConditionsTogether,
};

// The seed of condition c's run when the run has a fixed seed (morvdb run --seed, morv
// --seed): the blocks of the condition's samples take their streams from it
// (BlockRandom), so its samples depend neither on the others nor on the threads.
inline uint64_t ConditionSeed(uint64_t seed, int condition) {
  return seed * 4 + static_cast<uint64_t>(condition);
}

// Prepares (values, theoretical estimates, bins) and runs every active condition of the
// state on the population's data file (`threads`: for kConditionsTogether, 0 for as many
// as there are processors to run on; `coverage_percent`, 0..100 exclusive, also checks each
// sample's interval against mu, see morv/sampling/coverage.h; kConditionsTogether only;
// `helpers`: threads started ahead for kConditionsTogether, see RunConditionsConcurrently).
// The value arrays come out of the heap and are released in the reverse order of their
// allocation. A damaged value file computes nothing.
ConductResult ConductExperiment(HugeHeap& heap, const DbContext& ctx, int population,
                                const PopulationRecord& record, const VariableTable& variables,
                                ExperimentState& state, const RunCallbacks& callbacks,
                                RunMode mode = RunMode::kOneAfterAnother, int threads = 0,
                                double coverage_percent = 0, HelperThreads* helpers = nullptr);

// Stores the conditions (EXPUEee.Pnn), the slot's ExperimentRecord (named
// "Experiment ee" when it has no name, S as asked) and the population's experiment count,
// all together or nothing (a failed save leaves every file as it was). The records are
// reread from disk first, so saves of other programs into other slots are kept and
// counted; `experiments` receives the records as saved (unchanged on failure). The
// caller holds the DatabaseLock. `ran_on` is the population record the run read: when
// the slot holds another population by now (deleted, or deleted and replaced while the
// samples were drawn), nothing is written and the answer is kPopulationChanged.
enum class SaveOutcome { kSaved, kPopulationChanged, kFailed };
SaveOutcome SaveExperiment(const DbContext& ctx, int population, const PopulationRecord& ran_on,
                           int experiment, const ExperimentState& state,
                           ExperimentTable& experiments);

}  // namespace morv
