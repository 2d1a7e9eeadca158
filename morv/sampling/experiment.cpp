#include "morv/sampling/experiment.h"

#include "morv/base/numbers.h"
#include "morv/db/database.h"
#include "morv/sampling/concurrent_run.h"
#include "morv/sampling/coverage.h"
#include "morv/sampling/estimates.h"
#include "morv/store/huge_array.h"

namespace morv {

void ApplyExperimentRecord(const ExperimentRecord& record, ExperimentState& state) {
  state.number_of_samples = record.samples;
  state.samples_drawn = record.samples;
  for (int c = 0; c < kConditionCount; ++c) {
    ConditionRecord& condition = state.conditions[c];
    condition.variable = record.designs[c].variable;
    condition.sampling_type = record.designs[c].sampling_type;
    condition.sample_size = record.designs[c].sample_size;
    condition.active = condition.variable != 0 ? 1 : 0;
  }
}

namespace {

// PopulationValues of one condition. (Type 1 needs no second copy of the values: a
// sample's exchanges are undone in place.)
struct ValueArrays {
  HugeHeap* heap = nullptr;  // the heap the values came from
  HugeRealArray values = nullptr;
  ValueArrays() = default;
  ValueArrays(const ValueArrays&) = delete;
  ValueArrays& operator=(const ValueArrays&) = delete;
  ~ValueArrays() {
    if (heap != nullptr) heap->Release(values);
  }
  bool Allocate(HugeHeap& from, int32_t n) {
    heap = &from;
    return from.Allocate(values, n);
  }
};

// Fills the array with the N non-missing values of the condition's variable. False when
// memory is short, the data file cannot be read, or it does not hold the N values the
// variable record counts.
bool LoadVariableValues(HugeHeap& heap, const DbContext& ctx, int population,
                        const PopulationRecord& record, const ConditionRecord& c, int32_t N,
                        ValueArrays& arrays) {
  if (N < 1 || !arrays.Allocate(heap, N)) return false;
  int32_t found = 0;
  const bool read = ReadVariableValuesInto(ctx, population, record.variables, c.variable,
                                           arrays.values->data, N, found);
  if (!read || found != N) {
    heap.Release(arrays.values);
    return false;
  }
  return true;
}

// SystematicMeans[1..4], released condition 4 first.
struct SystematicArrays {
  explicit SystematicArrays(HugeHeap& from) : heap(from) {}
  SystematicArrays(const SystematicArrays&) = delete;
  SystematicArrays& operator=(const SystematicArrays&) = delete;
  ~SystematicArrays() {
    for (int c = kConditionCount; c >= 1; --c) heap.Release(means[c - 1]);
  }
  HugeHeap& heap;
  std::array<HugeRealArray, kConditionCount> means{};
};

ConductResult Failed(ConductResult result, const HugeHeap& heap) {
  result.ok = false;
  result.message = kErrorInSampling;
  result.largest_block_bytes = heap.LargestFreeBlock();
  return result;
}

// A failure to load values: a damaged value file is named as such.
ConductResult FailedLoading(ConductResult result, const HugeHeap& heap, const DbContext& ctx,
                            int population) {
  result = Failed(result, heap);
  if (CheckValueFile(ctx, population) == ValueFileState::kDamaged) {
    result.message = DamagedValueFileMessage(population);
    result.value_file_damaged = true;
  }
  return result;
}

// Every active condition's values at once, read in one pass over the value file: one
// array per variable, shared by the conditions on it (`values_of`, per condition; the
// arrays are allocated in condition order, so they go condition 4 first).
bool LoadAllValues(HugeHeap& heap, const DbContext& ctx, int population,
                   const PopulationRecord& record, const ConditionSet& conditions,
                   const VariableTable& variables, std::array<ValueArrays, kConditionCount>& arrays,
                   std::array<float*, kConditionCount>& values_of) {
  std::vector<ValueColumn> columns;
  values_of = {};
  for (int c = 0; c < kConditionCount; ++c) {
    const ConditionRecord& condition = conditions[c];
    if (!condition.active) continue;
    for (int earlier = 0; earlier < c; ++earlier) {
      if (conditions[earlier].active && conditions[earlier].variable == condition.variable) {
        values_of[c] = values_of[earlier];
        break;
      }
    }
    if (values_of[c] != nullptr) continue;
    const int32_t N = variables[condition.variable - 1].count;
    if (N < 1 || !arrays[c].Allocate(heap, N)) return false;
    values_of[c] = arrays[c].values->data;
    columns.push_back(ValueColumn{condition.variable, arrays[c].values->data, N});
  }
  if (ReadValueColumns(ctx, population, record.variables, columns) != ValueFileState::kWhole) {
    return false;
  }
  for (const ValueColumn& column : columns) {
    if (column.stored != column.capacity) return false;
  }
  return true;
}

}  // namespace

namespace {

// The run with every condition on a thread of its own: the values of all conditions are
// loaded once, for the preparation and the sampling.
ConductResult ConductTogether(const DbContext& ctx, int population, const PopulationRecord& record,
                              const VariableTable& variables, ExperimentState& state,
                              const RunCallbacks& callbacks, SystematicArrays& systematic,
                              int threads, double coverage_percent, HelperThreads* helpers) {
  ConductResult result;
  const double z = coverage_percent > 0 ? NormalQuantileOfLevel(coverage_percent / 100) : 0.0;
  std::array<std::vector<double>, kConditionCount> systematic_errors;
  std::array<ValueArrays, kConditionCount> arrays;
  std::array<float*, kConditionCount> values_of;
  HugeHeap& heap = systematic.heap;
  if (!LoadAllValues(heap, ctx, population, record, state.conditions, variables, arrays,
                     values_of)) {
    return FailedLoading(result, heap, ctx, population);
  }
  std::vector<ConditionJob> jobs;
  for (int c = 1; c <= kConditionCount; ++c) {
    ConditionRecord& condition = state.conditions[c - 1];
    if (!condition.active) continue;
    const VariableRecord& variable = variables[condition.variable - 1];
    float* means = systematic.means[c - 1] ? systematic.means[c - 1]->data : nullptr;
    float* values = values_of[c - 1];
    ComputeTheoretical(condition, variable, values, means);
    ConditionJob job;
    job.condition = c;
    job.record = &condition;
    job.mu = variable.mean;
    job.samples = state.number_of_samples;
    // Conditions on the same variable draw from one array (one copy per thread for type 1).
    job.source.values = values;
    job.source.population_size = variable.count;
    if (means != nullptr) {
      job.source.systematic_means = means;
      job.source.systematic_samples = condition.systematic_samples;
    }
    job.z = z;
    if (z > 0) {
      Coverage& coverage = result.coverage[c - 1];
      coverage.computed = true;
      coverage.percent = coverage_percent;
      if (means != nullptr) {
        // Systematic sampling has K samples only: the exact share follows from them all.
        std::vector<double>& errors = systematic_errors[c - 1];
        errors = SystematicStandardErrors(values, variable.count, condition.sample_size, means,
                                          condition.systematic_samples);
        job.source.systematic_standard_errors = errors.data();
        int covering = 0;
        for (size_t k = 0; k < errors.size(); ++k) {
          if (Covers(means[k], errors[k], variable.mean, z)) ++covering;
        }
        coverage.exact_known = !errors.empty();
        if (coverage.exact_known) coverage.exact = double(covering) / double(errors.size());
      }
    }
    job.seed = callbacks.seed ? callbacks.seed(c) : ClockSeed() + static_cast<uint64_t>(c);
    jobs.push_back(job);
  }
  ComputeBins(state.conditions, variables);
  if (callbacks.prepared) callbacks.prepared();

  RunConditionsConcurrently(jobs, callbacks, threads, helpers);
  bool stopped = false;
  for (const ConditionJob& job : jobs) {
    ConditionRecord& condition = *job.record;
    state.samples_drawn = static_cast<int16_t>(job.drawn);
    state.drawn[job.condition - 1] = static_cast<int16_t>(job.drawn);
    ComputeObserved(condition, job.mu, job.drawn);
    if (job.drawn != state.number_of_samples) result.changed.push_back(job.condition);
    Coverage& coverage = result.coverage[job.condition - 1];
    if (coverage.computed && job.drawn > 0) {
      coverage.share = double(job.covered) / job.drawn;
      coverage.mean_width = job.width_sum / job.drawn;
    }
    if (callbacks.condition_done) callbacks.condition_done(job.condition, job.drawn);
    stopped = stopped || job.stop == StopAnswer::kStopRun;
  }
  state.samples_selected = !stopped;
  result.run_stopped = stopped;
  result.ok = !stopped;
  return result;
}

}  // namespace

ConductResult ConductExperiment(HugeHeap& heap, const DbContext& ctx, int population,
                                const PopulationRecord& record, const VariableTable& variables,
                                ExperimentState& state, const RunCallbacks& callbacks, RunMode mode,
                                int threads, double coverage_percent, HelperThreads* helpers) {
  ConductResult result;
  state.samples_selected = false;
  state.drawn = {};
  auto variable_of = [&](const ConditionRecord& c) -> const VariableRecord& {
    return variables[c.variable - 1];
  };
  // Designs that did not come through the validation (or damaged records) fail here
  // rather than reaching the sampling loops.
  for (const ConditionRecord& c : state.conditions) {
    if (!c.active) continue;
    if (c.variable < 1 || c.variable > kSlots || c.sample_size < 1 || c.sampling_type < 1 ||
        c.sampling_type > 3) {
      return Failed(result, heap);
    }
    const int32_t N = variable_of(c).count;
    if (N < 1 || N > record.cases || (c.sampling_type != kSrsWith && c.sample_size > N)) {
      return Failed(result, heap);
    }
  }
  if (state.number_of_samples < 1) return Failed(result, heap);

  SystematicArrays systematic(heap);
  for (int c = 1; c <= kConditionCount; ++c) {
    const ConditionRecord& condition = state.conditions[c - 1];
    if (!condition.active || condition.sampling_type != kSystematic) continue;
    const int32_t k = SystematicInterval(variable_of(condition).count, condition.sample_size);
    if (!heap.Allocate(systematic.means[c - 1], k)) {
      return Failed(result, heap);  // the arrays go, condition 4 first
    }
  }

  if (mode == RunMode::kConditionsTogether) {
    return ConductTogether(ctx, population, record, variables, state, callbacks, systematic,
                           threads, coverage_percent, helpers);
  }

  // Preparation: theoretical values of every condition, then the common bins.
  for (int c = 1; c <= kConditionCount; ++c) {
    ConditionRecord& condition = state.conditions[c - 1];
    if (!condition.active) continue;
    ValueArrays arrays;
    if (!LoadVariableValues(heap, ctx, population, record, condition, variable_of(condition).count,
                            arrays)) {
      return FailedLoading(result, heap, ctx, population);
    }
    float* means = systematic.means[c - 1] ? systematic.means[c - 1]->data : nullptr;
    ComputeTheoretical(condition, variable_of(condition), arrays.values->data, means);
  }
  ComputeBins(state.conditions, variables);
  if (callbacks.prepared) callbacks.prepared();

  for (int c = 1; c <= kConditionCount; ++c) {
    ConditionRecord& condition = state.conditions[c - 1];
    if (!condition.active) continue;
    state.samples_selected = false;
    ValueArrays arrays;
    const VariableRecord& variable = variable_of(condition);
    if (!LoadVariableValues(heap, ctx, population, record, condition, variable.count, arrays)) {
      return FailedLoading(result, heap, ctx, population);
    }
    SampleSource source;
    source.values = arrays.values->data;
    source.population_size = variable.count;
    if (systematic.means[c - 1]) {
      source.systematic_means = systematic.means[c - 1]->data;
      source.systematic_samples = condition.systematic_samples;
    }
    StopAnswer stop = StopAnswer::kGoOn;
    const int drawn =
        DrawSamples(condition, variable.mean, c, state.number_of_samples, source, callbacks, stop);
    state.samples_drawn = static_cast<int16_t>(drawn);
    state.drawn[c - 1] = static_cast<int16_t>(drawn);
    ComputeObserved(condition, variable.mean, drawn);
    state.samples_selected = true;
    if (drawn != state.number_of_samples) result.changed.push_back(c);
    if (callbacks.condition_done) callbacks.condition_done(c, drawn);
    if (stop == StopAnswer::kStopRun) {
      // The conditions not yet run hold no results: the run as a whole is not selected.
      state.samples_selected = false;
      result.run_stopped = true;
      return result;
    }
  }
  result.ok = true;
  return result;
}

SaveOutcome SaveExperiment(const DbContext& ctx, int population, const PopulationRecord& ran_on,
                           int experiment, const ExperimentState& state,
                           ExperimentTable& experiments) {
  if (population < 1 || population > kSlots || experiment < 1 || experiment > kSlots) {
    return SaveOutcome::kFailed;
  }
  // Results of another population's values must not land in its slot, nor files in a
  // free slot, where they would keep later imports out.
  PopulationTable list{};
  if (!LoadPopulationList(ctx, list)) return SaveOutcome::kFailed;
  const PopulationRecord& now = list[population - 1];
  if (now.cases == 0 || now.name != ran_on.name || now.cases != ran_on.cases ||
      now.variables != ran_on.variables) {
    return SaveOutcome::kPopulationChanged;
  }
  // The records as they are on disk now: another program may have saved into another
  // slot since they were loaded, and the count must include it.
  ExperimentTable saved = experiments;
  LoadExperiments(ctx, population, saved);
  ExperimentRecord& record = saved[experiment - 1];
  if (record.name.empty()) record.name = "Experiment " + IntText(experiment);
  record.samples = state.number_of_samples;
  for (int c = 0; c < kConditionCount; ++c) {
    record.designs[c].variable = state.conditions[c].variable;
    record.designs[c].sampling_type = state.conditions[c].sampling_type;
    record.designs[c].sample_size = state.conditions[c].sample_size;
  }
  if (!SaveExperimentFiles(ctx, population, experiment, state.conditions, saved)) {
    return SaveOutcome::kFailed;
  }
  experiments = saved;
  return SaveOutcome::kSaved;
}

}  // namespace morv
