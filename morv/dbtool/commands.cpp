/*
 * Turns a parsed morvdb command line into calls on the database and the sampling engine, and their
 * outcome into text and an exit code. RunCommand picks the handler by the command's name. A
 * handler checks operands, then either loads the population list to read from it or takes a
 * DatabaseLock to change something, and returns the code. Import, rename, delete and clear hold
 * the lock through their whole change; run samples without it and takes it afterwards to save.
 * Usage and Refuse print an error and return its code, so a handler can end with them. RequestStop
 * and a run share one flag, stop_requested.
 */
#include "morv/dbtool/commands.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "host/cp437.h"
#include "morv/base/numbers.h"
#include "morv/db/database.h"
#include "morv/db/deletion.h"
#include "morv/db/import.h"
#include "morv/db/renaming.h"
#include "morv/dbtool/export.h"
#include "morv/dbtool/report.h"
#include "morv/dos/dos_files.h"
#include "morv/sampling/concurrent_run.h"
#include "morv/sampling/design.h"
#include "morv/sampling/estimates.h"
#include "morv/sampling/experiment.h"

namespace morv::dbtool {

namespace {

// The one state a signal handler may write.
volatile std::sig_atomic_t stop_requested = 0;

// Returns its exit code, so that a caller can write `return Usage(...)`. It is for a command line
// of the wrong form; a well-formed request that cannot be carried out goes to Refuse.
int Usage(const std::string& message) {
  std::cerr << "morvdb: " << message << "\n" << kUsage;
  return 2;
}

// Returns 1 for the same one-line use as Usage, but prints the message alone, without the
// program's name or the usage text.
int Refuse(const std::string& message) {
  std::cerr << message << "\n";
  return 1;
}

// A slot number 1..17, or nothing.
std::optional<int> SlotNumber(const std::string& text) {
  // The upper bound is the kSlots handed to ParseWhole, so the test below needs to look at the
  // lower one alone: "0" gives nothing.
  const std::optional<long long> slot = ParseWhole(text, kSlots);
  if (!slot || *slot < 1) return std::nullopt;
  return static_cast<int>(*slot);
}

// A population slot operand: 1..17, holding a population with cases.
std::optional<int> PopulationSlot(const std::string& text, const PopulationTable& list,
                                  std::string& error) {
  // `error` is written on failure and otherwise left as it was. The caller must have loaded `list`
  // first, since an unloaded one would make a used slot look empty.
  const std::optional<int> slot = SlotNumber(text);
  if (!slot) {
    error = "Population slot must be a number from 1 to 17: " + text;
    return std::nullopt;
  }
  // Slots count from 1 and the table from 0: slot 17 is list[16]. A record with 0 cases marks a
  // free slot.
  if (list[*slot - 1].cases == 0) {
    error = "Population " + IntText(*slot) + " is empty.";
    return std::nullopt;
  }
  return slot;
}

// Checks the number and not whether the slot is in use: run may save into it, while show and
// delete find out for themselves that it is empty.
std::optional<int> ExperimentSlot(const std::string& text, std::string& error) {
  const std::optional<int> slot = SlotNumber(text);
  if (!slot) error = "Experiment slot must be a number from 1 to 17: " + text;
  return slot;
}

// Takes the database's lock for one change; the error text when it cannot be had.
std::optional<std::string> LockForChange(const DbContext& ctx, DatabaseLock& lock,
                                         const std::string& no_lock_file) {
  // The lock object belongs to the caller, so that it outlives this function and covers the change
  // that follows. No value returned means the lock is held.
  switch (lock.Acquire(ctx)) {
    case DatabaseLock::Result::kHeld:
      return std::nullopt;
    case DatabaseLock::Result::kBusy:
      return std::string(kDatabaseBusy);
    // The text for a missing lock file differs from command to command, so the caller supplies it;
    // the busy text is the same for all.
    case DatabaseLock::Result::kNoLockFile:
      break;
  }
  return no_lock_file;
}

// The name and the file are checked before the lock is taken, so a wrong operand is refused
// without keeping others out. The list is read and the slot chosen under the lock, and the same
// lock still covers the import into that slot.
int Import(const Arguments& args, const DbContext& ctx) {
  if (args.operands.size() != 1) return Usage("import needs one data file");
  const std::string& file = args.operands[0];
  std::string name;
  if (args.name) {
    std::string error;
    // Names are stored in code page 437 with at most kNameCapacity characters; a name that cannot
    // be stored so is refused here. Without --name an empty name goes to ImportPopulation.
    std::optional<std::string> stored = NameInCodePage437(*args.name, kNameCapacity, error);
    if (!stored) return Refuse(error);
    name = *stored;
  }
  // Looked at without opening it: opening a named pipe would wait for a writer.
  struct stat info;
  // stat follows symbolic links, so a link to an ordinary file passes the S_ISREG test below,
  // while a folder, a device or a pipe does not.
  if (stat(ResolveDosPath(file).c_str(), &info) != 0) return Refuse("File not found! " + file);
  if (!S_ISREG(info.st_mode)) return Refuse(NotRegularFileMessage(file));

  DatabaseLock lock;
  if (auto busy = LockForChange(ctx, lock, kProblemWithFiles)) return Refuse(*busy);
  PopulationTable list{};
  if (!LoadPopulationList(ctx, list)) return Refuse(kProblemWithFiles);
  // Slot 0 means that no slot is free. The note is printed first, since it can accompany either
  // answer.
  const SlotChoice choice = ChooseFreeSlot(ctx, list);
  if (!choice.note.empty()) std::cerr << choice.note << "\n";
  if (choice.slot == 0) return Refuse("Please delete a population first!");
  ImportResult result = ImportPopulation(ctx, choice.slot, file, name);
  if (!result.ok) {
    // Of the import errors this one gets the line number on stderr, ahead of the general message.
    if (result.error == ImportError::kShortLine) {
      std::cerr << "Line " << result.line << " has fewer fields than the first line.\n";
    }
    return Refuse(result.message);
  }
  // The slot on stdout, for scripts; what was found on stderr, for the user.
  std::cerr << host::Cp437ToUtf8(SummaryText(result.summary)) << "\n";
  std::cout << choice.slot << "\n";
  return 0;
}

// Why a database file gave nothing: damaged (not an ordinary file), or `otherwise`.
std::string Unreadable(const DbContext& ctx, const std::string& name,
                       const std::string& otherwise) {
  return IsDamagedFile(ctx, name) ? DamagedFileMessage(name) : otherwise;
}

// The population list for a command that reads it; false once it has said why the list
// cannot be read (a damaged list is not an empty database).
bool ReadList(const DbContext& ctx, PopulationTable& list) {
  if (LoadPopulationList(ctx, list)) return true;
  // Refuse is called for its printing; its code is dropped, and the callers return 1 themselves
  // when they get false.
  Refuse(Unreadable(ctx, ListFileName(ctx), "The population list cannot be read."));
  return false;
}

// Two operands rename a population and three a variable of it. The new name is last in both forms,
// which is why it is read with operands.back().
int Rename(const Arguments& args, const DbContext& ctx) {
  if (args.operands.size() != 2 && args.operands.size() != 3) {
    return Usage("rename needs a population slot, optionally a variable, and the new name");
  }
  const std::optional<int> slot = SlotNumber(args.operands[0]);
  if (!slot) return Refuse("Population slot must be a number from 1 to 17.");
  const int population = *slot;
  std::optional<int> variable;
  if (args.operands.size() == 3) {
    // Just the range is checked here. Whether the population has such a variable shows under the
    // lock, when the rename answers kEmptySlot.
    variable = SlotNumber(args.operands[1]);
    if (!variable) return Refuse("The variable must be a number from 1 to 17: " + args.operands[1]);
  }
  std::string error;
  const std::optional<std::string> name =
      NameInCodePage437(args.operands.back(), kNameCapacity, error);
  if (!name) return Refuse(error);
  if (name->empty()) return Refuse("The new name is empty.");
  DatabaseLock lock;
  // Taken after the operands have passed and before the first access to the database, so the slot
  // cannot be judged on a state that another holder of the lock is still changing.
  if (auto busy = LockForChange(ctx, lock, "The database cannot be changed.")) return Refuse(*busy);
  const RenameOutcome outcome = variable ? RenameVariable(ctx, population, *variable, *name)
                                         : RenamePopulation(ctx, population, *name);
  const std::string what =
      variable ? "Variable " + IntText(*variable) + " of population " + IntText(population)
               : "Population " + IntText(population);
  switch (outcome) {
    case RenameOutcome::kRenamed:
      // Prints the operand as it was typed; *name holds code page 437 bytes, which a UTF-8
      // terminal would show wrongly outside ASCII.
      std::cout << what << " is now \"" << args.operands.back() << "\".\n";
      return 0;
    case RenameOutcome::kEmptySlot:
      return Refuse(what + " is empty.");
    case RenameOutcome::kNotSaved:
      break;
  }
  return Refuse("The new name could not be saved.");
}

// The values go to stdout while they are read. When the value file turns out damaged or
// unreadable, the line of names and perhaps some cases are already written, so a script must look
// at the exit code and not at the output alone.
int Export(const Arguments& args, const DbContext& ctx) {
  if (args.operands.size() != 1) return Usage("export needs a population slot");
  PopulationTable list{};
  if (!ReadList(ctx, list)) return 1;
  std::string error;
  std::optional<int> slot = PopulationSlot(args.operands[0], list, error);
  if (!slot) return Refuse(error);
  switch (ExportPopulation(ctx, *slot, list[*slot - 1], args.csv ? ',' : '\t', std::cout)) {
    case ValueFileState::kWhole:
      // The stream buffers, so a full disk or a closed pipe may not show until the flush; testing
      // std::cout before it could report success for values that were never written.
      std::cout.flush();
      return std::cout ? 0 : Refuse("The values could not be written.");
    case ValueFileState::kDamaged:
      return Refuse(DamagedValueFileMessage(*slot));
    case ValueFileState::kUnreadable:
      break;
  }
  return Refuse("The value file " + DataFileName(*slot) + " cannot be read.");
}

// The table or CSV goes to stdout and the remarks on leftover files to stderr, so redirected
// output holds nothing but the list.
int List(const Arguments& args, const DbContext& ctx) {
  if (!args.operands.empty()) return Usage("list takes no operands");
  PopulationTable list{};
  if (!ReadList(ctx, list)) return 1;
  std::cout << (args.csv ? PopulationCsvText(list) : PopulationTableText(list));
  for (int slot = 1; slot <= kSlots; ++slot) {
    // 0 cases makes the slot free in the list, yet files can remain, for example after a delete
    // that ended in kFilesLeft.
    if (list[slot - 1].cases == 0 && SlotHasFiles(ctx, slot)) {
      std::cerr << "Slot " << slot << " is free in the list but still has files (*.P"
                << TwoDigits(static_cast<uint8_t>(slot)) << "): morvdb clear " << slot
                << " erases them.\n";
    }
  }
  return 0;
}

int Variables(const Arguments& args, const DbContext& ctx) {
  if (args.operands.size() != 1) return Usage("variables needs a population slot");
  PopulationTable list{};
  if (!ReadList(ctx, list)) return 1;
  std::string error;
  std::optional<int> slot = PopulationSlot(args.operands[0], list, error);
  if (!slot) return Refuse(error);
  VariableTable variables{};
  HistogramTable histograms{};
  // Without the variables there is nothing to show, so this failure ends the command. The result
  // of LoadHistograms is not tested: histograms are an addition to the table.
  if (!LoadVariables(ctx, *slot, variables)) {
    return Refuse(Unreadable(ctx, VariableFileName(*slot), "The variable file cannot be read."));
  }
  LoadHistograms(ctx, *slot, histograms);
  const PopulationRecord& p = list[*slot - 1];
  // int{} makes the stream print the count as a number, whatever narrow type the record stores it
  // in. The name is converted from code page 437 for the terminal.
  std::cout << "Population " << *slot << ": " << host::Cp437ToUtf8(p.name) << " (" << p.cases
            << " cases, " << int{p.variables} << " variables)\n";
  std::cout << VariableTableText(variables, histograms);
  return 0;
}

// The design's conditions from --condition VAR:TYPE:SIZE words ("*" for nothing).
std::optional<std::string> ConditionDesigns(const std::vector<std::string>& conditions,
                                            ExperimentDesign& design) {
  // Returns the error text, or nothing when the design is filled. After an error the design may be
  // partly filled and must not be used.
  if (conditions.empty() || conditions.size() > static_cast<size_t>(kConditionCount)) {
    return "give one to four --condition VAR:TYPE:SIZE";
  }
  // Conditions not named on the command line keep this type; the loop below overwrites those that
  // are.
  for (ConditionDesign& condition : design.conditions) condition.sampling_type = kSrsWithout;
  for (size_t c = 0; c < conditions.size(); ++c) {
    const std::string& text = conditions[c];
    // For "1:SRSN:100" first is 1 and second is 6, so the type is the 4 characters from 2 and the
    // size starts at 7. Without a colon, first + 1 wraps to 0 and the second search also finds
    // nothing. The test below checks both before it computes second + 1, and a third colon is
    // refused too.
    size_t first = text.find(':'), second = text.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos ||
        text.find(':', second + 1) != std::string::npos) {
      return "a condition is VAR:TYPE:SIZE, for example 1:SRSN:100 (not " + text + ")";
    }
    std::string type = text.substr(first + 1, second - first - 1);
    // Lower case is accepted: "srsn" becomes "SRSN". The cast to unsigned char is needed because
    // toupper is undefined for the negative values that bytes above 127 have where char is signed.
    for (char& ch : type) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const SamplingType sampling_type = ParseSamplingType(type);
    if (sampling_type == kNoSampling) {
      return "the sampling type is SRSN, SRSW or SYS (not " + text + ")";
    }
    // Whole numbers of any size the form could hold go to the validation, so that a
    // variable above 17 or a size above 99,999 gets the form's own message.
    auto number = [](const std::string& part) -> std::optional<int64_t> {
      // "*" stands for an empty field and becomes 0; ValidateDesign judges later whether the
      // condition can do without the value.
      if (part == "*") return 0;
      return ParseWhole(part, 999999999);
    };
    std::optional<int64_t> variable = number(text.substr(0, first));
    if (!variable) return "the variable is a number from 1 to 17 (not " + text + ")";
    std::optional<int64_t> size = number(text.substr(second + 1));
    if (!size) return std::string(kSamplingSizeIncorrect) + " (" + text + ")";
    // The order of the options gives the condition: the first --condition becomes C1, the second
    // C2.
    design.conditions[c] = {*variable, sampling_type, *size, 0};
  }
  return std::nullopt;
}

// Progress on a terminal: samples drawn per condition, at most ten times a second.
class Progress {
 public:
  // Asked once: when stderr goes to a file or a pipe, Show returns at once and no carriage returns
  // end up there.
  explicit Progress(int samples) : samples_(samples), on_terminal_(isatty(STDERR_FILENO) != 0) {}
  // `condition` counts from 1; a number outside 1 to kConditionCount is ignored and so cannot
  // index past drawn_.
  void Show(int condition, int drawn) {
    if (!on_terminal_ || condition < 1 || condition > kConditionCount) return;
    // Stored before the time test, so that a count arriving too early for a redraw still appears
    // in the next one. With calls at 0, 40 and 110 ms after a redraw, the line is drawn again at
    // 110 with the counts of all three.
    drawn_[condition - 1] = drawn;
    auto now = std::chrono::steady_clock::now();
    // steady_clock is not moved by a change of the system time, which could otherwise freeze the
    // line or redraw it on each call.
    if (now - last_ < std::chrono::milliseconds(100)) return;
    last_ = now;
    // The carriage return goes back to the start of the line, so each redraw overwrites the one
    // before.
    std::string line = "\rSamples drawn of " + std::to_string(samples_) + ":";
    for (int c = 0; c < kConditionCount; ++c) {
      if (drawn_[c] >= 0) line += " C" + std::to_string(c + 1) + " " + std::to_string(drawn_[c]);
    }
    std::fprintf(stderr, "%s ", line.c_str());
    std::fflush(stderr);
    shown_ = true;
  }
  // Clears the progress line, before the results are printed.
  void Finish() {
    // Writes 70 blanks between two carriage returns. The longest line, with four conditions at
    // 9999, has 22 + 4 * 8 + 1 = 55 characters, so the blanks cover it.
    if (shown_) std::fprintf(stderr, "\r%70s\r", "");
    shown_ = false;
  }
  // Covers the ways out of a run that do not reach the explicit Finish. A second call writes
  // nothing, since shown_ is already false.
  ~Progress() { Finish(); }

 private:
  int samples_;
  bool on_terminal_;
  bool shown_ = false;
  // -1 means that the condition has not reported yet and is left out of the line; 0 is a real
  // count and is shown.
  std::array<int, kConditionCount> drawn_{-1, -1, -1, -1};
  std::chrono::steady_clock::time_point last_{};
};

// The report keeps a pointer to `conditions` and no copy, so the set must live until the report
// has been printed.
ExperimentReport ReportOf(const ConditionSet& conditions, const VariableTable& variables) {
  ExperimentReport report;
  report.conditions = &conditions;
  for (int c = 0; c < kConditionCount; ++c) {
    const ConditionRecord& r = conditions[c];
    // The range test keeps the index into `variables` valid for records read from a file. A
    // condition skipped here keeps the report's initial mu and samples.
    if (!r.active || r.variable < 1 || r.variable > kSlots) continue;
    report.mu[c] = variables[r.variable - 1].mean;
    report.samples[c] = SamplesCounted(r);
  }
  return report;
}

void PrintEstimates(const Arguments& args, const ExperimentReport& report) {
  std::cout << (args.csv ? EstimateCsvText(report) : EstimateTableText(report));
}

// Options are checked before threads start and files are read, so a typing error costs nothing.
// ValidateDesign then turns the typed design into the state that the engine runs and fills with
// results, and the same state is saved and printed.
int Run(const Arguments& args, const DbContext& ctx, HugeHeap& heap) {
  if (args.operands.size() != 1) return Usage("run needs a population slot");
  ExperimentDesign design;
  if (auto error = ConditionDesigns(args.conditions, design)) return Usage(*error);
  // The screen's "Must specify number of samples!" speaks of its empty field; here the
  // option says what it takes.
  if (!args.samples) return Refuse(kSamplesRange);
  // The limit of 9999 is ParseWhole's, and the second test excludes 0: "0" and "10000" are
  // refused, "1" and "9999" pass.
  if (!ParseWhole(*args.samples, 9999) || *ParseWhole(*args.samples, 9999) < 1) {
    return Refuse(std::string(kSamplesRange) + " (not " + *args.samples + ")");
  }
  design.number_of_samples = *ParseWhole(*args.samples, 9999);
  std::optional<uint64_t> seed;
  if (args.seed) {
    // An optional keeps "no seed given" apart from the seed 0, which is valid. The limit lies
    // below the largest long long.
    std::optional<long long> value = ParseWhole(*args.seed, 999999999999999999LL);
    if (!value) return Usage("--seed takes a whole number");
    seed = static_cast<uint64_t>(*value);
  }
  double coverage_percent = 0;  // no intervals
  if (args.coverage) {
    const std::string& text = *args.coverage;
    char* end = nullptr;
    const double percent = std::strtod(text.c_str(), &end);
    // strtod alone would also take "1e1", "0x10", "nan" or leading blanks, so the characters are
    // limited to digits and points. The test of `end` refuses what strtod read in part, such as
    // "9.5.1", where it stops at the second point.
    const bool number = !text.empty() && end == text.c_str() + text.size() &&
                        text.find_first_not_of("0123456789.") == std::string::npos;
    if (!number || !(percent > 0 && percent < 100)) {
      return Usage("--coverage LEVEL is a percentage above 0 and below 100 (not " + text + ")");
    }
    coverage_percent = percent;
  }
  int threads = 0;  // every processor
  if (args.threads) {
    std::optional<long long> value = ParseWhole(*args.threads, 1024);
    if (!value || *value < 1) return Usage("--threads takes a whole number from 1 to 1024");
    // HelperThreads below gets one less than this, 3 for --threads 4 and 0 for 1, while
    // ConductExperiment gets the full number.
    threads = static_cast<int>(*value);
  }
  // The engine's threads are started now, so that they are on their processors when the
  // values are read and the sampling begins.
  HelperThreads helpers((threads > 0 ? threads : AvailableThreads()) - 1);
  PopulationTable list{};
  if (!ReadList(ctx, list)) return 1;
  std::string error;
  std::optional<int> slot = PopulationSlot(args.operands[0], list, error);
  if (!slot) return Refuse(error);
  // Checked before the sampling, so that a mistyped slot does not come to light after a long run.
  std::optional<int> save_slot;
  if (args.save) {
    save_slot = ExperimentSlot(*args.save, error);
    if (!save_slot) return Refuse(error);
  }
  VariableTable variables{};
  LoadVariables(ctx, *slot, variables);

  ExperimentState state;
  // Fills `state` from the design, using limits derived from the population's variables. The state
  // may be used only after check.ok.
  const DesignCheck check = ValidateDesign(design, ExperimentLimits(variables), state);
  if (!check.ok) return Refuse(check.message);

  Progress progress(state.number_of_samples);
  RunCallbacks callbacks;
  // The callbacks refer to `progress` and `seed` in this function, so they must not be called
  // after it returns.
  callbacks.progress = [&](int c, int drawn) { progress.Show(c, drawn); };
  // The signal handler does no more than set the flag; the run learns of it when the engine asks
  // here.
  callbacks.ask_to_stop = [](int, int) {
    return stop_requested ? StopAnswer::kStopRun : StopAnswer::kGoOn;
  };
  // Derives a condition's seed from the one --seed and the condition's number. Without --seed the
  // callback stays unset.
  if (seed) callbacks.seed = [&](int c) { return ConditionSeed(*seed, c); };
  ConductResult result =
      ConductExperiment(heap, ctx, *slot, list[*slot - 1], variables, state, callbacks,
                        RunMode::kConditionsTogether, threads, coverage_percent, &helpers);
  // Clears the line before anything else is printed; otherwise messages would continue on the
  // progress line.
  progress.Finish();
  // Tested before `ok`, so that a stop asked for by the user is not reported as a failure. 130 is
  // the shell's convention for SIGINT, 128 + 2.
  if (result.run_stopped) {
    std::cerr << "Stopped: nothing was saved.\n";
    return 130;
  }
  if (!result.ok) {
    // The size of the largest memory block says nothing about a damaged file, so it is printed for
    // the other failures alone.
    if (result.value_file_damaged) return Refuse(result.message);
    std::cerr << result.message << "\nLargest memory block: " << result.largest_block_bytes << "\n";
    return 1;
  }
  if (save_slot) {
    const char kNotSaved[] = "The experiment could not be saved.";
    DatabaseLock lock;
    // Taken after the sampling, so that a long run does not keep others from changing the
    // database.
    if (auto busy = LockForChange(ctx, lock, kNotSaved)) return Refuse(*busy);
    ExperimentTable experiments{};
    // The population may have changed during the unlocked run. SaveExperiment gets the record read
    // before the run and answers kPopulationChanged when the slot no longer holds that population.
    // A failure returns before the estimates are printed.
    switch (SaveExperiment(ctx, *slot, list[*slot - 1], *save_slot, state, experiments)) {
      case SaveOutcome::kSaved:
        break;
      case SaveOutcome::kPopulationChanged:
        return Refuse("The population was deleted or replaced during the run: nothing was saved.");
      case SaveOutcome::kFailed:
        return Refuse(kNotSaved);
    }
    // Left out for CSV, whose output must start with its header line.
    if (!args.csv) {
      std::cout << "Saved as experiment " << *save_slot << " of population " << *slot << " ("
                << host::Cp437ToUtf8(experiments[*save_slot - 1].name) << ").\n";
    }
  }
  ExperimentReport report = ReportOf(state.conditions, variables);
  // Points into `result`, which lives until the report is printed. Without --coverage the report
  // shows no coverage rows or columns.
  if (args.coverage) report.coverage = &result.coverage;
  PrintEstimates(args, report);
  return 0;
}

// Rebuilds the report from the experiment's saved conditions and the population's variable file,
// through the same ReportOf and PrintEstimates that run uses, without sampling and without the
// lock.
int Show(const Arguments& args, const DbContext& ctx) {
  if (args.coverage) return Usage("--coverage is for run: a saved experiment keeps no samples");
  if (args.operands.size() != 2)
    return Usage("show needs a population slot and an experiment slot");
  PopulationTable list{};
  if (!ReadList(ctx, list)) return 1;
  std::string error;
  std::optional<int> slot = PopulationSlot(args.operands[0], list, error);
  if (!slot) return Refuse(error);
  std::optional<int> experiment = ExperimentSlot(args.operands[1], error);
  if (!experiment) return Refuse(error);
  ExperimentTable experiments{};
  // A failed load is an error here only if the file is damaged. Otherwise the record test below
  // decides, and a population without experiments is answered with "is empty".
  if (!LoadExperiments(ctx, *slot, experiments) && IsDamagedFile(ctx, ExperimentFileName(*slot))) {
    return Refuse(DamagedFileMessage(ExperimentFileName(*slot)));
  }
  const ExperimentRecord& record = experiments[*experiment - 1];
  // A slot counts as used only when it has both a name and a number of samples.
  if (record.name.empty() || record.samples == 0) {
    return Refuse("Experiment " + IntText(*experiment) + " of population " + IntText(*slot) +
                  " is empty.");
  }
  ConditionSet conditions{};
  if (!LoadConditions(ctx, *slot, *experiment, conditions)) {
    return Refuse(
        Unreadable(ctx, ConditionFileName(*experiment, *slot),
                   "The results of experiment " + IntText(*experiment) + " cannot be read."));
  }
  VariableTable variables{};
  LoadVariables(ctx, *slot, variables);
  if (!args.csv) {
    std::cout << "Experiment " << *experiment << " of population " << *slot << ": "
              << host::Cp437ToUtf8(record.name) << ", " << record.samples << " samples\n";
  }
  PrintEstimates(args, ReportOf(conditions, variables));
  return 0;
}

constexpr char kCannotChange[] = "The database cannot be changed.";

// One operand deletes the population, two delete one of its experiments and leave the population.
int Delete(const Arguments& args, const DbContext& ctx) {
  if (args.operands.empty() || args.operands.size() > 2) {
    return Usage("delete needs a population slot and optionally an experiment slot");
  }
  const std::optional<int> slot = SlotNumber(args.operands[0]);
  if (!slot) return Refuse("Population slot must be a number from 1 to 17.");
  const int population = *slot;
  DatabaseLock lock;
  if (auto busy = LockForChange(ctx, lock, kCannotChange)) return Refuse(*busy);
  if (args.operands.size() == 1) {
    // Each outcome listed here returns, so the code after this block runs for two operands.
    switch (DeletePopulation(ctx, population)) {
      case DeleteOutcome::kDeleted:
        std::cout << "Population " << population << " deleted.\n";
        return 0;
      case DeleteOutcome::kEmptySlot:
        return Refuse("Population " + IntText(population) + " is empty.");
      case DeleteOutcome::kPopulation1Protected:
        return Refuse(kMayNotDeletePopulation1);
      case DeleteOutcome::kRecordNotSaved:
        return Refuse("The population list cannot be written.");
      // Returns 1 although the population is gone from the list, because files remain; `clear` is
      // the command that erases them.
      case DeleteOutcome::kFilesLeft:
        return Refuse("Population " + IntText(population) +
                      " deleted, but some of its files could not be erased.");
    }
  }
  std::string error;
  std::optional<int> experiment = ExperimentSlot(args.operands[1], error);
  if (!experiment) return Refuse(error);
  switch (DeleteExperiment(ctx, population, *experiment)) {
    case DeleteOutcome::kDeleted:
      std::cout << "Experiment " << *experiment << " of population " << population << " deleted.\n";
      return 0;
    case DeleteOutcome::kEmptySlot:
      return Refuse("Experiment " + IntText(*experiment) + " of population " + IntText(population) +
                    " is empty.");
    case DeleteOutcome::kFilesLeft:
      return Refuse("Experiment deleted, but its condition file could not be erased.");
    default:
      return Refuse("The experiment file cannot be written.");
  }
}

// Erases files left in a slot that is free in the list. A slot that holds a listed population is
// refused, and the user is pointed to delete.
int Clear(const Arguments& args, const DbContext& ctx) {
  if (args.operands.size() != 1) return Usage("clear needs a population slot");
  const std::optional<int> slot = SlotNumber(args.operands[0]);
  if (!slot) return Refuse("Population slot must be a number from 1 to 17.");
  const int population = *slot;
  DatabaseLock lock;
  if (auto busy = LockForChange(ctx, lock, kCannotChange)) return Refuse(*busy);
  int removed = 0;
  switch (ClearSlot(ctx, population, removed)) {
    case ClearOutcome::kCleared:
      std::cout << "Slot " << population << " cleared: " << removed
                << (removed == 1 ? " file" : " files") << " erased.\n";
      return 0;
    // Counts as success, so a script can clear a slot without first asking whether it has files.
    case ClearOutcome::kNothingToClear:
      std::cout << "Slot " << population << " is free and has no files.\n";
      return 0;
    case ClearOutcome::kListed:
      return Refuse("Slot " + IntText(population) +
                    " holds a population of the list: morvdb delete " + IntText(population) +
                    " deletes it.");
    case ClearOutcome::kFolderLeft:
      // Files may have been erased before the folder stopped the work, so that count is reported
      // even though the command then fails.
      if (removed > 0)
        std::cout << "Slot " << population << ": " << removed << (removed == 1 ? " file" : " files")
                  << " erased.\n";
      return Refuse("Slot " + IntText(population) +
                    " holds a folder named as one of its files (*.P" +
                    TwoDigits(static_cast<uint8_t>(population)) +
                    "): morvdb erases no folder; move it away by hand.");
    case ClearOutcome::kNotChanged:
      break;
  }
  return Refuse("The database cannot be changed.");
}

}  // namespace

// Does no more than assign to a volatile sig_atomic_t; printing, allocating or locking here would
// not be allowed in a signal handler. The flag is not set back, so a request also stops a run that
// starts later in the process.
void RequestStop() {
  stop_requested = 1;
}

// Names are compared exactly, so "List" is unknown. An empty command matches none of the names and
// gets its own message at the end.
int RunCommand(const Arguments& args, const DbContext& ctx, HugeHeap& heap) {
  if (args.command == "import") return Import(args, ctx);
  if (args.command == "list") return List(args, ctx);
  if (args.command == "variables") return Variables(args, ctx);
  if (args.command == "run") return Run(args, ctx, heap);
  if (args.command == "show") return Show(args, ctx);
  if (args.command == "delete") return Delete(args, ctx);
  if (args.command == "clear") return Clear(args, ctx);
  if (args.command == "rename") return Rename(args, ctx);
  if (args.command == "export") return Export(args, ctx);
  if (args.command.empty()) return Usage("no command");
  return Usage("unknown command " + args.command);
}

}  // namespace morv::dbtool
