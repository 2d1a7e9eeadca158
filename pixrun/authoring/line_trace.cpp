/*
 * Writes the trace while the interpreter runs. BeforeLine keeps the state a line starts from in
 * before_ and values_before_, and AfterLine compares it with the state the line left and writes
 * one line of text, so the two must be called in that order around the same line. While watching_
 * is false, AfterLine writes nothing. Text and line numbers come from source_, a copy taken at
 * each program load, because a run puts tokens in place of names.
 */
#include "pixrun/authoring/line_trace.h"

#include <algorithm>
#include <cstring>

#include "pixrun/authoring/head_text.h"
#include "pixrun/core/line_loop.h"
#include "pixrun/values/number_text.h"

namespace pixrun {
namespace {

// Array elements shown for one line before the rest is summed up.
constexpr size_t kElementsShown = 8;

std::string NumberText(float value) {
  char text[kNumberTextMax];
  NumberToText(value, text);
  return text;
}

// Compares the bits, so a NaN left alone is no change, while 0 turning into -0 is one.
bool SameNumber(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string LabelOf(std::string_view line) {
  HeadText head = ReadHeadText(line);
  return head.label ? head.label->name : "";
}

// Brings the caller's label to the form LabelOf is compared with: "*CLR" becomes "clr". The star
// goes before the cut, so it does not use up one of the kLabelNameMax characters.
std::string NormalLabel(const std::string& label) {
  std::string name = label;
  if (!name.empty() && name[0] == '*') name.erase(0, 1);
  name.resize(std::min(name.size(), size_t(kLabelNameMax)));
  for (char& c : name) c = char(ToLowerAscii(uint8_t(c)));
  return name;
}

}  // namespace

// A label that is empty once normalized, such as "*", starts the trace at once.
LineTrace::LineTrace(std::ostream& out, const std::string& from_label)
    : out_(out), from_label_(NormalLabel(from_label)), started_(from_label_.empty()) {}

bool LineTrace::LabelIn(std::span<const uint8_t> text) const {
  if (from_label_.empty()) return true;
  SourceLines lines(text);
  for (const FetchedLine& line : lines.lines()) {
    if (LabelOf(lines.Text(line)) == from_label_) return true;
  }
  return false;
}

// Must run before the first line of a load does, while the area still holds the names as written.
void LineTrace::TakeSource(Interpreter& interpreter) {
  loads_seen_ = interpreter.program_loads();
  const std::vector<uint8_t>& area = interpreter.program_area();
  source_.assign(area.begin(), area.begin() + std::ptrdiff_t(interpreter.loaded_bytes()));
  source_name_ = SourceNameOf(interpreter.program_name());
}

int LineTrace::LineNumber(uint32_t offset) const {
  return EditorLineAt(source_, offset);
}

void LineTrace::BeforeLine(Interpreter& interpreter) {
  // A new program has run none of its lines yet: its text holds no tokens.
  if (interpreter.program_loads() != loads_seen_) TakeSource(interpreter);
  const RunState& run = interpreter.run_state();
  Before& before = before_;
  before.line = run.current_line;
  before.computed = run.x_mode;
  if (before.computed) {
    before.text = ReadableCurrentLine(interpreter);
  } else {
    const uint8_t* start = source_.data() + std::min<size_t>(run.current_line, source_.size());
    const uint8_t* end = start;
    const uint8_t* limit = source_.data() + source_.size();
    while (end < limit && end - start < kLineMax && *end >= 32) ++end;
    before.text.assign(start, end);
  }
  if (!started_) {
    // The line with the label, when it runs: not passed over by a search for another.
    bool passed_over = run.search == Search::Offset ||
                       (run.search == Search::Label && from_label_ != run.wanted_label.data());
    if (before.computed || passed_over || LabelOf(before.text) != from_label_) return;
    started_ = true;
  }
  watching_ = true;
  // Outcome judges the modifiers by these copies, since the line may change the flags it was
  // tested against: an M sets the match flag that its own Y looked at.
  before.next_line = run.next_line;
  before.searching = run.search != Search::None;
  before.match = run.match_flag;
  before.condition = run.last_condition;
  before.error = interpreter.error_flag();
  before.continuation = run.t_continuation;
  before.skip_to_m = run.skip_to_m;
  before.skip_to_p = run.skip_to_p;
  before.tries = interpreter.values().Tries();
  before.loads = interpreter.program_loads();
  values_before_ = Snapshot(interpreter);
  reports_.clear();
}

// Takes deep copies, as the line about to run may overwrite strings and elements in place. Entries
// stand in table order, which lets Changes pair them by index.
std::vector<LineTrace::VariableValue> LineTrace::Snapshot(Interpreter& interpreter) const {
  Values& values = interpreter.values();
  std::vector<VariableValue> snapshot;
  snapshot.reserve(size_t(values.variables.Count()));
  for (int i = 0; i < values.variables.Count(); ++i) {
    Variable& v = values.variables[i];
    VariableValue value;
    value.name = i == kAnswerVariable ? "%b" : i == kTriesVariable ? "%a" : v.name.data();
    value.type = v.type;
    switch (v.type) {
      case VarType::Number:
        value.number = values.numbers[v.slot];
        break;
      case VarType::String:
        value.text.assign(reinterpret_cast<const char*>(v.Text()), size_t(v.TextLength()));
        break;
      case VarType::Array:
        // capacity is the highest index, not the count: with 10, the elements 0 to 10 are copied,
        // 11 in all.
        value.elements.assign(v.elements, v.elements + v.capacity + 1);
        break;
    }
    snapshot.push_back(std::move(value));
  }
  return snapshot;
}

// Works out from the kept state why the line ran or not; the interpreter is asked only for the
// result of the line's own condition. The first obstacle found is the one named. `ran` tells
// AfterLine whether to look for changes and jumps.
std::string LineTrace::Outcome(const std::string& text, Interpreter& interpreter, bool* ran) const {
  *ran = false;
  HeadText head = ReadHeadText(text);
  const Before& before = before_;
  if (head.continuation) {
    if (!before.continuation) return "skipped: no T before it";
    *ran = true;
    return "ran";
  }
  if (before.skip_to_m && head.letter != 'm') return "skipped: looking for the next M";
  if (before.skip_to_p && head.letter != 'p') return "skipped: looking for the next P";
  for (char test : head.tests) {
    switch (test) {
      case 'y':
        if (!before.match) return "not run: Y, and the match flag is clear";
        break;
      case 'n':
        if (before.match) return "not run: N, and the match flag is set";
        break;
      case 'c':
        if (!before.condition) return "not run: C, and the last condition was false";
        break;
      case 'e':
        if (!before.error) return "not run: E, and the error flag is clear";
        break;
      default:
        // The remaining tests are digits: '1' - '0' is 1, so with %a at 2 the line is given as not
        // run.
        if (ToInt16(before.tries) != test - '0') {
          return "not run: %a is " + NumberText(before.tries) + ", not " + std::string(1, test);
        }
        break;
    }
  }
  if (CharAt(text, head.after_modifiers) == '(') {
    // Read after the line, unlike the flags above: the line's own condition was evaluated while it
    // ran. before.condition is the older result that C tests.
    if (!interpreter.run_state().last_condition) return "condition false: not run";
    *ran = true;
    return "condition true";
  }
  *ran = true;
  return "ran";
}

std::string LineTrace::Changes(const std::vector<VariableValue>& after) const {
  std::string changes;
  auto add = [&changes](const std::string& change) {
    if (!changes.empty()) changes += ' ';
    changes += change;
  };
  for (size_t i = 0; i < after.size(); ++i) {
    const VariableValue& now = after[i];
    const VariableValue* was = i < values_before_.size() ? &values_before_[i] : nullptr;
    // A variable the line created has no earlier entry. It counts as retyped, and testing
    // `retyped` first below keeps the null `was` from being read.
    bool retyped = was == nullptr || was->type != now.type ||
                   (now.type == VarType::Array && was->elements.size() != now.elements.size());
    switch (now.type) {
      case VarType::Number:
        if (retyped || !SameNumber(was->number, now.number))
          add(now.name + "=" + NumberText(now.number));
        break;
      case VarType::String:
        if (retyped || was->text != now.text) add(now.name + "=\"" + now.text + "\"");
        break;
      case VarType::Array: {
        if (retyped) {
          add(now.name + "(0.." + std::to_string(now.elements.size() - 1) + ")");
          break;
        }
        // With 11 changed elements, 8 are written out and the other 3 become "and 3 more of" the
        // name.
        size_t shown = 0, more = 0;
        for (size_t e = 0; e < now.elements.size(); ++e) {
          if (SameNumber(was->elements[e], now.elements[e])) continue;
          if (shown++ < kElementsShown) {
            add(now.name + "(" + std::to_string(e) + ")=" + NumberText(now.elements[e]));
          } else {
            ++more;
          }
        }
        if (more > 0) add("and " + std::to_string(more) + " more of " + now.name);
        break;
      }
    }
  }
  return changes;
}

void LineTrace::AfterLine(Interpreter& interpreter) {
  if (!watching_) return;
  watching_ = false;
  const RunState& run = interpreter.run_state();
  const Before& before = before_;
  // A line a label search passes over does nothing.
  if (before.searching && run.search != Search::None) return;
  HeadText head = ReadHeadText(before.text);
  if (head.empty) return;
  bool ran = false;
  // source_ is still the program this line belongs to, even when the line loaded another:
  // TakeSource waits for the next BeforeLine.
  std::string line = source_name_ + ":" + std::to_string(LineNumber(before.line)) + " | " +
                     (before.computed ? "(computed) " : "") + before.text + " | " +
                     Outcome(before.text, interpreter, &ran);
  if (ran) {
    std::string changes = Changes(Snapshot(interpreter));
    if (head.letter == 'm' || run.match_flag != before.match) {
      changes = std::string("match=") + (run.match_flag ? "yes" : "no") +
                (changes.empty() ? "" : " ") + changes;
    }
    if (!changes.empty()) line += " | " + changes;
    // The load is tested first, because next_line then no longer belongs to source_. A jump to the
    // line that was next anyway leaves next_line equal and shows no arrow.
    if (interpreter.program_loads() != before.loads) {
      line += " | -> " + SourceNameOf(interpreter.program_name());
    } else if (run.search == Search::Label) {
      line += std::string(" | -> searching for *") + run.wanted_label.data();
    } else if (run.next_line != before.next_line && run.search == Search::None) {
      line += " | -> line " + std::to_string(LineNumber(run.next_line));
    }
  }
  for (const std::string& report : reports_) line += " | error \"" + report + "\"";
  out_ << line << '\n';
  out_.flush();
}

void LineTrace::ErrorReported(Interpreter&, const char* word) {
  if (watching_) reports_.push_back(word);
}

void LineTrace::LabelNotFound(Interpreter& interpreter, const char* label, uint32_t jump_line) {
  if (!started_) return;
  // No line number can be given for the jump here, as it stood in the program before. The name
  // comes from the interpreter, since source_name_ changes only when BeforeLine takes a new
  // source.
  if (SearchedForAChainedLabel(interpreter, jump_line)) {
    out_ << SourceNameOf(interpreter.program_name()) << " | label " << label
         << " not found (the label the L chaining to it named): the run goes on at its first "
            "line\n";
    out_.flush();
    return;
  }
  out_ << source_name_ << ":" << LineNumber(jump_line) << " | label " << label
       << " not found: the run goes on after the jump, at line "
       << LineNumber(interpreter.run_state().saved_next_line) << '\n';
  out_.flush();
}

}  // namespace pixrun
