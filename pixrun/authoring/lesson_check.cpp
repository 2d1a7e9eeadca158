// How a line is checked: its head is read as the statement head reads it (label, letter,
// modifiers, condition, colon; statement_head.cpp), the condition is evaluated by the
// interpreter's expression evaluator, and the statement's handler runs on its operand
// (statement_probe.h). Of what a handler reports, the words that mean "this text does not
// parse" are errors; the others depend on what the lesson's values will be (a subscript,
// a full table, a missing file) and are left to the run.
#include "pixrun/authoring/lesson_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "pixrun/authoring/head_text.h"
#include "pixrun/authoring/source_lines.h"
#include "pixrun/authoring/statement_probe.h"
#include "pixrun/core/devices/lesson_names.h"
#include "pixrun/core/devices/sub_command_set.h"
#include "pixrun/core/lesson_folder.h"
#include "pixrun/core/scramble.h"
#include "pixrun/values/functions.h"

namespace pixrun {
namespace {

using Severity = Finding::Severity;

// The words of the error report that a run gives for text that does not parse, whatever
// the values are.
bool IsParseError(std::string_view word) {
  static constexpr std::string_view kWords[] = {"syntax", "stntax", "exp",     "paren",  "quote",
                                                "var",    "var?",   "op code", "opcode", "lable"};
  return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string Upper(uint8_t letter) {
  return std::string(1, char(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter));
}

// The text from `column` to the end of the item it stands in (";" or the line's end), for
// messages.
std::string ItemAt(std::string_view line, int column) {
  size_t start = std::min<size_t>(size_t(std::max(column, 0)), line.size());
  size_t end = line.find(';', start);
  if (end == std::string_view::npos) end = line.size();
  end = std::min(end, start + 24);
  return std::string(line.substr(start, end - start));
}

uint8_t At(std::string_view line, int column) {
  return CharAt(line, column);
}

// The column after the ")" that closes the "(" at `column` (strings skipped), or the
// line's end.
int ClosingParenthesis(std::string_view line, int column) {
  int depth = 0;
  bool in_string = false;
  for (int i = column; i < int(line.size()); ++i) {
    char c = line[size_t(i)];
    if (c == '"') in_string = !in_string;
    if (in_string) continue;
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return i + 1;
  }
  return int(line.size());
}

// The head with where its condition and its operand stand.
struct Head : HeadText {
  int condition = -1;  // column of its "("
  int operand = 0;     // column after the colon (and the spaces a non-T statement skips)
};

// A jump operand: "@" letter, "#" expression, or [ "*" ] label.
struct JumpOperand {
  enum class Kind { None, Label, Special, Offset } kind = Kind::None;
  LabelName label;
  uint8_t special = 0;
  int column = 0;  // of the label, the special letter or the expression
  int end = 0;
};

JumpOperand ReadJumpOperand(std::string_view line, int column) {
  JumpOperand jump;
  uint8_t c = At(line, column);
  if (c == '@') {
    jump.kind = JumpOperand::Kind::Special;
    jump.special = ToLowerAscii(At(line, column + 1));
    jump.column = column + 1;
    jump.end = column + (jump.special != 0 ? 2 : 1);
    return jump;
  }
  if (c == '#') {
    jump.kind = JumpOperand::Kind::Offset;
    jump.column = jump.end = column + 1;
    return jump;
  }
  if (c == '*') ++column;
  jump.label = ReadLabelName(line, column);
  jump.column = column;
  jump.end = jump.label.end;
  if (!jump.label.name.empty()) jump.kind = JumpOperand::Kind::Label;
  return jump;
}

struct Reference {
  std::string name;
  std::string written;
  int line = 0;
  std::string what;  // "J", "U", ... for messages
};

struct LineInfo {
  Head head;
  bool checked = false;  // a statement line (not data of the N before it)
  int data_lines = 0;    // following lines an N read as its own
  JumpOperand jump;      // J, U, E
};

class Checker {
 public:
  Checker(std::span<const uint8_t> text, std::string lesson_dir)
      : text_(text), lines_(text), lesson_dir_(std::move(lesson_dir)) {}

  std::vector<Finding> Run() {
    CheckLengths();
    CollectLabels();
    CollectDimensions();
    CheckStatements();
    CheckReferences();
    CheckSubroutines();
    std::stable_sort(findings_.begin(), findings_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(findings_);
  }

 private:
  const std::vector<FetchedLine>& lines() const { return lines_.lines(); }
  std::string_view Text(size_t index) const { return lines_.Text(lines()[index]); }
  int EditorLine(size_t index) const { return lines()[index].editor_line; }

  void Add(Severity severity, size_t index, std::string message) {
    findings_.push_back({severity, EditorLine(index), std::move(message)});
  }

  void CheckLengths() {
    for (size_t i = 0; i < lines().size(); ++i) {
      if (!lines()[i].cut) continue;
      Add(Severity::Error, i,
          "the line is longer than the " + std::to_string(kLineMax) +
              " characters pixrun reads of a line: it drops the next two and reads the rest "
              "as a line of its own");
    }
  }

  // Every label of the text, as the run records them when it fetches the lines.
  void CollectLabels() {
    int labelled_lines = 0;
    for (size_t i = 0; i < lines().size(); ++i) {
      std::string_view line = Text(i);
      int column = SkipSpaces(line, 0);
      if (At(line, column) != '*') continue;
      // The run keeps an entry for every labelled line it meets, a name twice or none
      // alike; option W of P empties the table, so a lesson with one is left to the run.
      if (++labelled_lines == kLabelEntries + 1 && !EmptiesLabelTable()) {
        Add(Severity::Error, i,
            "the label table is full here: pixrun keeps " + std::to_string(kLabelEntries) +
                " labelled lines (it reports \"lspace\"), and a jump to a label from here on "
                "is \"not found\"");
      }
      LabelName label = ReadLabelName(line, column + 1);
      if (label.name.empty()) {
        Add(Severity::Warning, i, "a \"*\" without a label name after it");
        continue;
      }
      auto [it, added] = labels_.emplace(label.name, std::make_pair(i, label.written));
      if (added) continue;
      const auto& [first, first_written] = it->second;
      std::string first_at = " (line " + std::to_string(EditorLine(first)) + ")";
      if (first_written == label.written ||
          ToLowerText(first_written) == ToLowerText(label.written)) {
        Add(Severity::Error, i,
            "the label *" + label.written + " is defined twice" + first_at +
                ": every jump to it goes to the first");
      } else {
        Add(Severity::Error, i,
            "the labels *" + first_written + first_at + " and *" + label.written +
                " are one label: only the first " + std::to_string(kLabelNameMax) +
                " characters of a name count, and jumps go to the first");
      }
    }
  }

  // Whether a P of the lesson may have option W (a "w" anywhere in its operand).
  bool EmptiesLabelTable() const {
    for (size_t i = 0; i < lines().size(); ++i) {
      HeadText head = ReadHeadText(Text(i));
      if (head.empty || head.continuation || head.letter != 'p' || head.flags.x || head.flags.j) {
        continue;
      }
      std::string_view operand = Text(i).substr(size_t(head.after_modifiers));
      if (operand.find_first_of("wW") != std::string_view::npos) return true;
    }
    return false;
  }

  // The names any D of the lesson dimensions: the arrays and strings that may take a
  // subscript.
  void CollectDimensions() {
    for (size_t i = 0; i < lines().size(); ++i) {
      std::string_view line = Text(i);
      HeadText head = ReadHeadText(line);
      if (head.empty || head.continuation || head.letter != 'd') continue;
      int column = head.after_modifiers;
      while (column < int(line.size())) {
        uint8_t c = At(line, column);
        if (!IsLetterAscii(c)) {
          ++column;
          continue;
        }
        std::string name = VariableNameAt(line, &column);
        dimensioned_.insert(name);
        if (At(line, column) == '(') column = ClosingParenthesis(line, column);
      }
    }
  }

  // A variable name as the expression evaluator reads it: letters and digits, then a
  // "$", 6 characters at most, lower case; the column moves past what was read.
  static std::string VariableNameAt(std::string_view line, int* column) {
    std::string name;
    while (name.size() < size_t(kNameMax) && IsAlnumAscii(At(line, *column))) {
      name.push_back(char(ToLowerAscii(At(line, (*column)++))));
    }
    if (name.size() < size_t(kNameMax) && At(line, *column) == '$') {
      name.push_back('$');
      ++*column;
    }
    return name;
  }

  // Names written with a "(" in the expressions of [from, to): each must be a function or
  // dimensioned by a D, or the run takes it for a subscript of a plain number.
  // `sub_commands`: each item (from the start and after every ";") begins with the letter
  // of a sub-command, which is no name even when a "(" follows it (G:d(x),(y)).
  void CheckSubscripts(size_t index, int from, int to, bool sub_commands = false) {
    std::string_view line = Text(index);
    to = std::min(to, int(line.size()));
    bool item_start = true;
    for (int column = from; column < to;) {
      uint8_t c = At(line, column);
      if (c == '"') {
        column = int(std::min(line.find('"', size_t(column) + 1), line.size())) + 1;
        item_start = false;
        continue;
      }
      if (sub_commands && (c == ';' || c == ' ' || (item_start && IsLetterAscii(c)))) {
        item_start = c == ';' || (c == ' ' && item_start);
        ++column;
        continue;
      }
      item_start = false;
      bool starts_name =
          IsLetterAscii(c) &&
          (column == 0 || (!IsAlnumAscii(At(line, column - 1)) && At(line, column - 1) != '%'));
      if (!starts_name) {
        ++column;
        continue;
      }
      int start = column;
      if (FindFunction(reinterpret_cast<const uint8_t*>(line.data()) + start) >= 0) {
        column += 3;
        continue;
      }
      std::string name = VariableNameAt(line, &column);
      while (IsAlnumAscii(At(line, column))) ++column;
      if (At(line, column) != '(' || dimensioned_.count(name) != 0) continue;
      std::string written(line.substr(size_t(start), size_t(column - start)));
      Add(Severity::Warning, index,
          Quoted(written + "(") + ": " + written +
              " is no function of pixrun and no D dimensions it, so a run takes it for a "
              "subscript of a number (\"subscript\" unless it is 0)");
    }
  }

  // The expressions of a line: its condition and, by statement, its operand (T: only
  // what "#(" and "$(" enclose).
  void CheckSubscriptsOf(size_t index) {
    const Head& head = infos_[index].head;
    std::string_view line = Text(index);
    if (head.condition >= 0) {
      CheckSubscripts(index, head.condition, ClosingParenthesis(line, head.condition));
    }
    switch (head.letter) {
      case 't':
        if (head.flags.s) return;
        for (int column = head.operand; column + 1 < int(line.size()); ++column) {
          if ((line[size_t(column)] == '#' || line[size_t(column)] == '$') &&
              line[size_t(column) + 1] == '(') {
            int end = ClosingParenthesis(line, column + 1);
            CheckSubscripts(index, column + 1, end);
            column = end;
          }
        }
        return;
      case 'c':
      case 'k':
      case 'x':
      case 'w':
      case 's':
        CheckSubscripts(index, head.operand, int(line.size()));
        return;
      case 'g':
        CheckSubscripts(index, head.operand, int(line.size()), !head.flags.x);
        return;
      case 'm':
      case 'p':
      case 'j':
        if (head.flags.x || (head.letter != 'm' && head.flags.j) ||
            (head.letter == 'j' && At(line, head.operand) == '#')) {
          CheckSubscripts(index, head.operand, int(line.size()));
        }
        return;
      default:
        return;
    }
  }

  static std::string ToLowerText(std::string text) {
    for (char& c : text) c = char(ToLowerAscii(uint8_t(c)));
    return text;
  }

  // Reads the head of `line` (the text of line `index`, or a line an X of it computes,
  // its messages then starting with `prefix`); false (after a finding) when the line would
  // stop there. As in a run, the colon is looked for before the statement letter.
  bool ReadHead(size_t index, std::string_view line, Head* head, const std::string& prefix = "") {
    static_cast<HeadText&>(*head) = ReadHeadText(line);
    int column = head->after_modifiers;
    if (head->empty) return true;
    if (head->continuation) {
      head->operand = column;
      return true;
    }
    std::string letter = Upper(head->letter);
    if (At(line, column) == '(') {
      head->condition = column;
      ProbeResult result;
      bool ok = probe_.Expression(line, column, &result);
      std::string word = result.reports.empty() ? "exp" : result.reports.front().word;
      if (!ok && !IsParseError(word)) {
        // It stopped on a value (a subscript of the probe's values): the run's values
        // decide that. The condition ends at its closing parenthesis.
        column = ClosingParenthesis(line, column);
      } else if (!ok || !result.reports.empty()) {
        Add(Severity::Error, index,
            prefix + "the condition " + Quoted(ItemAt(line, column)) +
                " does not parse (pixrun reports " + Quoted(word) + " and skips the line)");
        return false;
      } else {
        column = result.end_column;
      }
    }
    uint8_t next = At(line, column);
    if (next != ':') {
      std::string why;
      if (next == 0) {
        why = "no \":\" after the statement " + letter;
      } else if (IsLetterAscii(next)) {
        why = Quoted(Upper(ToLowerAscii(next))) + " is no modifier of " + letter;
      } else {
        why = Quoted(std::string(1, char(next))) + " stands where the \":\" of the statement " +
              letter + " should";
      }
      Add(Severity::Error, index,
          prefix + why + " (pixrun reports \"op code\" and skips the line)" + LabelHint(*head));
      return false;
    }
    if (!probe_.HasStatement(head->letter, head->flags)) {
      Add(Severity::Error, index,
          prefix + Quoted(letter) +
              " is no statement of pixrun (it reports \"opcode\" and goes on)" + LabelHint(*head));
      return false;
    }
    ++column;
    if (head->letter != 't') column = SkipSpaces(line, column);
    head->operand = column;
    if (head->tests.find('y') != std::string::npos && head->tests.find('n') != std::string::npos) {
      Add(Severity::Warning, index, prefix + "modifiers Y and N together: the line never runs");
    }
    return true;
  }

  // For a statement letter written right after a label: labels are letters and digits
  // only, so "*my_label" is the label *my before the statement "_".
  static std::string LabelHint(const HeadText& head) {
    if (!head.label || head.label->name.empty()) return "";
    uint8_t after = CharAt(head.text, head.label->end);
    if (after == ' ' || after == 0) return "";
    return "; a label is letters and digits only: this one is *" + head.label->written +
           ", and what follows it is read as the statement";
  }

  void CheckStatements() {
    infos_.resize(lines().size());
    bool after_type = false;  // the last statement typed text: a ":" line goes on with it
    for (size_t i = 0; i < lines().size(); i = NextLine(i)) {
      LineInfo& info = infos_[i];
      info.checked = true;
      if (!ReadHead(i, Text(i), &info.head)) {
        after_type = false;
        continue;
      }
      const Head& head = info.head;
      if (head.empty) continue;
      std::string_view line = Text(i);
      if (head.continuation) {
        if (!after_type) {
          Add(Severity::Warning, i,
              "a line starting with \":\" goes on with a T statement only; after another "
              "statement it is skipped");
        } else {
          ReportProbe(i, 't', probe_.Run('t', Modifiers{}, line, head.operand, NoMoreLines()));
        }
        continue;
      }
      after_type = head.letter == 't' && !head.flags.s;
      CheckSubscriptsOf(i);
      switch (head.letter) {
        case 'r':
          break;
        case 'l':
          CheckLink(i);
          break;
        case 'k':
          CheckExpression(i, "K", "K writes nothing for it and says nothing");
          break;
        case 'x':
          CheckExpression(i, "X", "pixrun reports \"exp\"");
          CheckComputedLine(i);
          break;
        case 'j':
        case 'u':
        case 'e':
          CheckJump(i);
          break;
        default:
          CheckByHandler(i);
          break;
      }
    }
  }

  // Hands out the lines after `index` to a statement that reads on (N).
  std::function<std::optional<std::string>()> LinesAfter(size_t index) {
    return [this, next = index + 1]() mutable -> std::optional<std::string> {
      if (next >= lines().size()) return std::nullopt;
      return std::string(Text(next++));
    };
  }
  static std::function<std::optional<std::string>()> NoMoreLines() {
    return [] { return std::nullopt; };
  }

  void CheckByHandler(size_t index) {
    LineInfo& info = infos_[index];
    const Head& head = info.head;
    std::string_view line = Text(index);
    ProbeResult result = probe_.Run(head.letter, head.flags, line, head.operand, LinesAfter(index));
    ReportProbe(index, head.letter, result);
    // The lines an N read are its data, not statements.
    info.data_lines = result.lines_taken;
    if (head.letter == 'p' && !head.flags.x && !head.flags.j) {
      const ProblemOptions& options = probe_.options();
      if ((options.escape_calls_sysx || options.extended_calls_sysx) && !sysx_line_) {
        sysx_line_ = index;
      }
    }
    bool expression_operand = head.letter == 'c' || head.letter == 'w' ||
                              (head.letter == 'm' && head.flags.x) ||
                              (head.letter == 'p' && (head.flags.x || head.flags.j));
    if (result.reports.empty() && expression_operand) CheckRest(index, result.end_column);
  }

  void ReportProbe(size_t index, uint8_t letter, const ProbeResult& result) {
    std::string_view line = Text(index);
    std::string name = Upper(letter);
    const Head& head = infos_[index].head;
    if (head.flags.s && (letter == 't' || letter == 'n' || letter == 'g')) name += "S";
    if (head.flags.x && (letter == 'm' || letter == 'p' || letter == 'n' || letter == 'g')) {
      name += "X";
    }
    for (const ProbeReport& report : result.reports) {
      if (report.word == "machine code") {
        Add(Severity::Warning, index,
            "V: machine code cannot run here; pixrun reports \"machine code\" and goes on");
        continue;
      }
      if (!IsParseError(report.word)) continue;
      int column = std::max(report.column - 1, infos_[index].head.operand);
      if (result.lines_taken > 0) {
        Add(Severity::Error, index + size_t(result.lines_taken),
            name + ": the definition does not parse here (pixrun reports " + Quoted(report.word) +
                ")");
        continue;
      }
      if (report.word == "quote") {
        size_t open = line.rfind('"', size_t(std::max(column, 0)));
        if (open != std::string_view::npos) {
          Add(Severity::Error, index,
              name + ": the string " + ItemAt(line, int(open)) +
                  " has no closing quote (pixrun reports \"quote\")");
          continue;
        }
      }
      if (std::optional<std::string> why = SubCommandMistake(index, letter, report)) {
        Add(Severity::Error, index, name + ": " + *why);
        continue;
      }
      Add(Severity::Error, index,
          name + ": " + Quoted(ItemAt(line, column)) + " (column " + std::to_string(column + 1) +
              ") does not parse (pixrun reports " + Quoted(report.word) + " there)");
    }
  }

  // For a "syntax" of G or TS: the sub-command it stopped at, when that is the mistake.
  // The sub-command reader reports right after a letter it does not know, or within the
  // arguments of one it knows; a letter starts a sub-command when the statement cut off
  // before it runs cleanly.
  std::optional<std::string> SubCommandMistake(size_t index, uint8_t letter,
                                               const ProbeReport& report) {
    const Head& head = infos_[index].head;
    bool graphics = letter == 'g' && !head.flags.x;
    bool screen = letter == 't' && head.flags.s;
    if (!graphics && !screen) return std::nullopt;
    std::string_view line = Text(index);
    if (screen && report.word == "stntax") {
      return "the moves of w are u, d, l and r: " +
             Quoted(std::string(1, char(At(line, report.column - 1)))) +
             " is none (pixrun reports \"stntax\")";
    }
    if (report.word != "syntax") return std::nullopt;
    for (int at = std::min(report.column, int(line.size())) - 1; at >= head.operand; --at) {
      if (!IsLetterAscii(At(line, at))) continue;
      ProbeResult before =
          probe_.Run(letter, head.flags, line.substr(0, size_t(at)), head.operand, NoMoreLines());
      if (!before.reports.empty()) continue;
      uint8_t sub = ToLowerAscii(At(line, at));
      bool known = graphics ? FindSubCommand(kGraphicsSubCommands, sub) != nullptr
                            : FindSubCommand(kScreenSubCommands, sub) != nullptr;
      std::string written = Quoted(std::string(1, char(At(line, at))));
      if (!known) return written + " is no sub-command (pixrun reports \"syntax\" there)";
      return "the arguments of " + written + " do not parse: " + Quoted(ItemAt(line, at)) +
             " (pixrun reports \"syntax\")";
    }
    return std::nullopt;
  }

  // Text after a complete operand, which the statement leaves unread.
  void CheckRest(size_t index, int end_column) {
    std::string_view line = Text(index);
    int column = SkipSpaces(line, end_column);
    if (column >= int(line.size())) return;
    std::string rest(line.substr(size_t(column)));
    std::string name = Upper(infos_[index].head.letter);
    std::string hint;
    if (infos_[index].head.letter == 'c' && rest[0] == ',')
      hint = " (assignments are separated by \";\")";
    Add(Severity::Warning, index,
        name + ": " + Quoted(rest) + " after the operand is never read" + hint);
  }

  void CheckExpression(size_t index, const char* name, const char* consequence) {
    std::string_view line = Text(index);
    int column = infos_[index].head.operand;
    ProbeResult result;
    bool ok = probe_.Expression(line, column, &result);
    if (!ok) {
      std::string word = result.reports.empty() ? "exp" : result.reports.front().word;
      Add(Severity::Error, index,
          std::string(name) + ": the expression " + Quoted(ItemAt(line, column)) +
              " does not parse (" + Quoted(word) + "; " + consequence + ")");
      return;
    }
    for (const ProbeReport& report : result.reports) {
      if (IsParseError(report.word)) {
        Add(Severity::Error, index,
            std::string(name) + ": " + Quoted(ItemAt(line, column)) +
                " does not parse (pixrun reports " + Quoted(report.word) + ")");
        return;
      }
    }
    CheckRest(index, result.end_column);
  }

  // Whether an operand is string literals alone, joined by "!!": the same text on every run.
  static bool IsLiteralsOnly(std::string_view operand) {
    bool in_string = false;
    bool any = false;
    for (char c : operand) {
      if (c == '"') {
        in_string = !in_string;
        any = true;
      } else if (!in_string && c != ' ' && c != '!') {
        return false;
      }
    }
    return any && !in_string;
  }

  // An X of literals computes the same line on every run: its head, and the label it
  // jumps to, are checked as that line's own would be.
  void CheckComputedLine(size_t index) {
    const Head& head = infos_[index].head;
    std::string_view line = Text(index);
    if (!IsLiteralsOnly(line.substr(size_t(std::min<int>(head.operand, int(line.size())))))) {
      return;
    }
    ProbeResult result = probe_.Run('x', head.flags, line, head.operand, NoMoreLines());
    if (!result.reports.empty() || result.computed.empty()) return;
    const std::string computed = result.computed;
    const std::string what = "X computes " + Quoted(computed);
    Head computed_head;
    if (!ReadHead(index, computed, &computed_head, what + ": ") || computed_head.empty ||
        computed_head.continuation) {
      return;
    }
    uint8_t letter = computed_head.letter;
    if (letter != 'j' && letter != 'u' && letter != 'e') return;
    JumpOperand jump = ReadJumpOperand(computed, computed_head.operand);
    if (jump.kind == JumpOperand::Kind::Label) {
      references_.push_back({jump.label.name, jump.label.written, EditorLine(index), what});
    } else if (jump.kind == JumpOperand::Kind::None &&
               !(letter == 'e' && At(computed, computed_head.operand) == 0)) {
      Add(Severity::Error, index, what + ": no label after its colon (pixrun reports \"lable\")");
    }
  }

  void CheckJump(size_t index) {
    LineInfo& info = infos_[index];
    const Head& head = info.head;
    std::string_view line = Text(index);
    std::string name = Upper(head.letter);
    info.jump = ReadJumpOperand(line, head.operand);
    const JumpOperand& jump = info.jump;
    switch (jump.kind) {
      case JumpOperand::Kind::None:
        if (head.letter == 'e' && At(line, head.operand) == 0) return;  // a plain E
        Add(Severity::Error, index, name + ": no label after the colon (pixrun reports \"lable\")");
        return;
      case JumpOperand::Kind::Special:
        if (std::string_view("a-mp").find(char(jump.special)) == std::string_view::npos ||
            jump.special == 0) {
          Add(Severity::Warning, index,
              name + ": \"@" + (jump.special != 0 ? std::string(1, char(jump.special)) : "") +
                  "\" names no jump (@A, @-, @M, @P): it does nothing");
        }
        CheckRest(index, jump.end);
        return;
      case JumpOperand::Kind::Offset: {
        ProbeResult result;
        if (!probe_.Expression(line, jump.column, &result)) {
          Add(Severity::Error, index,
              name + ": the line offset " + Quoted(ItemAt(line, jump.column)) +
                  " does not parse (pixrun reports \"exp\")");
          return;
        }
        CheckRest(index, result.end_column);
        return;
      }
      case JumpOperand::Kind::Label:
        references_.push_back({jump.label.name, jump.label.written, EditorLine(index), name});
        if (head.letter == 'u') uses_.push_back({jump.label.name, index});
        CheckRest(index, jump.end);
        return;
    }
  }

  // L: the file it chains to, and the label it names there.
  void CheckLink(size_t index) {
    const Head& head = infos_[index].head;
    std::string_view line = Text(index);
    int column = head.operand;
    std::string name;
    while (At(line, column) > ' ' && At(line, column) != ',')
      name.push_back(char(At(line, column++)));
    bool plain = head.flags.h && head.flags.j;
    std::string file = name + (plain ? ".PIL" : ".PIX");
    if (name.empty()) {
      Add(Severity::Error, index, "L: no file name (pixrun reports \"link\" and ends the run)");
      return;
    }
    column = SkipSpaces(line, column);
    std::optional<LabelName> label;
    if (At(line, column) == ',') {
      column = SkipSpaces(line, column + 1);
      if (At(line, column) == '*') ++column;
      label = ReadLabelName(line, column);
    }
    if (lesson_dir_.empty()) return;
    LessonName resolved = ParseLessonName(file);
    if (resolved.kind != LessonName::Kind::File) {
      Add(Severity::Error, index,
          "L: pixrun refuses the name " + Quoted(file) +
              " (a lesson chains only to files of its own folder): \"link\"");
      return;
    }
    std::optional<std::vector<uint8_t>> target = ReadChained(resolved, plain, name);
    if (!target) {
      Add(Severity::Warning, index,
          "L: " + file +
              " is not in the folder the lesson runs in (pixrun reports \"link\" and ends the "
              "run)");
      return;
    }
    if (!label || label->name.empty()) return;
    SourceLines target_lines(*target);
    for (const FetchedLine& fetched : target_lines.lines()) {
      std::string_view text = target_lines.Text(fetched);
      int at = SkipSpaces(text, 0);
      if (At(text, at) == '*' && ReadLabelName(text, at + 1).name == label->name) return;
    }
    Add(Severity::Error, index,
        "L: no line of " + file + " defines the label *" + label->written +
            " (pixrun stops with \"label " + label->name + " not found\")");
  }

  // The text of a chained lesson: the file itself, or for a .PIX not packed yet its .PIL;
  // read as pixrun opens it, inside the lesson's folder (lesson_folder.h).
  std::optional<std::vector<uint8_t>> ReadChained(const LessonName& resolved, bool plain,
                                                  const std::string& name) {
    constexpr size_t kLongestLesson = 65535;
    const LessonFolder folder(lesson_dir_);
    std::optional<std::vector<uint8_t>> bytes = folder.Read(resolved.parts, kLongestLesson);
    if (bytes && !bytes->empty()) {
      if (!plain) Unscramble(*bytes);
      return bytes;
    }
    if (plain) return std::nullopt;
    LessonName source = ParseLessonName(name + ".PIL");
    if (source.kind != LessonName::Kind::File) return std::nullopt;
    bytes = folder.Read(source.parts, kLongestLesson);
    if (!bytes || bytes->empty()) return std::nullopt;
    return bytes;
  }

  void CheckReferences() {
    for (const Reference& reference : references_) {
      if (labels_.count(reference.name) != 0) continue;
      findings_.push_back({Severity::Error, reference.line,
                           reference.what + ": no line defines the label *" + reference.written +
                               " (pixrun stops with \"label " + reference.name + " not found\")"});
    }
    if (sysx_line_ && labels_.count("sysx") == 0) {
      Add(Severity::Error, *sysx_line_,
          "P: options E and F call the subroutine *sysx, which no line defines");
    }
  }

  // Where the run goes after line `index` when it does not jump.
  size_t NextLine(size_t index) const { return index + 1 + size_t(infos_[index].data_lines); }

  size_t LabelLine(const std::string& name) const { return labels_.at(name).first; }

  // Every subroutine a U calls must reach an E on some path, or the run goes on through
  // whatever follows it.
  void CheckSubroutines() {
    std::set<std::string> checked;
    std::set<size_t> starts;
    for (const auto& [name, use] : uses_) {
      if (labels_.count(name) != 0) starts.insert(LabelLine(name));
    }
    for (const auto& [name, use] : uses_) {
      if (labels_.count(name) == 0 || !checked.insert(name).second) continue;
      size_t start = LabelLine(name);
      std::string label = "*" + labels_.at(name).second;
      Walk walk = WalkFrom(start);
      if (walk.reaches_end && !walk.finds_end) {
        Add(Severity::Error, start,
            "the subroutine " + label + " (U at line " + std::to_string(EditorLine(use)) +
                ") never reaches an E: the run goes on to the end of the program");
      } else if (!walk.finds_end && !walk.leaves) {
        Add(Severity::Error, start,
            "the subroutine " + label + " (U at line " + std::to_string(EditorLine(use)) +
                ") never reaches an E: its lines loop");
      }
      // Falling through into another subroutine before any E.
      for (size_t i = start; i < lines().size(); i = NextLine(i)) {
        const LineInfo& info = infos_[i];
        if (i != start && starts.count(i) != 0) {
          Add(Severity::Warning, start,
              "the subroutine " + label + " has no E before the subroutine *" +
                  info.head.label->written + " (line " + std::to_string(EditorLine(i)) +
                  "): it runs on into it");
          break;
        }
        if (info.head.empty || info.head.continuation) continue;
        uint8_t letter = info.head.letter;
        if (letter == 'e') break;
        if ((letter == 'j' || letter == 'l' || letter == 'x') && info.head.unconditional()) break;
      }
    }
  }

  struct Walk {
    bool finds_end = false;    // some path meets an E
    bool reaches_end = false;  // some path runs off the end of the program
    bool leaves = false;       // some path goes where the checker cannot follow (X, L, J:#)
  };

  Walk WalkFrom(size_t start) {
    Walk walk;
    std::vector<size_t> pending = {start};
    std::set<size_t> seen;
    while (!pending.empty()) {
      size_t i = pending.back();
      pending.pop_back();
      if (i >= lines().size()) {
        walk.reaches_end = true;
        continue;
      }
      if (!seen.insert(i).second) continue;
      const LineInfo& info = infos_[i];
      const Head& head = info.head;
      if (head.empty || head.continuation || !info.checked) {
        pending.push_back(NextLine(i));
        continue;
      }
      switch (head.letter) {
        case 'e':
          walk.finds_end = true;
          if (!head.unconditional()) pending.push_back(NextLine(i));
          break;
        case 'j':
          if (info.jump.kind == JumpOperand::Kind::Label && labels_.count(info.jump.label.name)) {
            pending.push_back(LabelLine(info.jump.label.name));
          } else if (info.jump.kind != JumpOperand::Kind::Label) {
            walk.leaves = true;
          }
          if (!head.unconditional()) pending.push_back(NextLine(i));
          break;
        case 'l':
        case 'x':
          walk.leaves = true;
          if (!head.unconditional()) pending.push_back(NextLine(i));
          break;
        default:
          pending.push_back(NextLine(i));
          break;
      }
    }
    return walk;
  }

  std::span<const uint8_t> text_;
  SourceLines lines_;
  std::string lesson_dir_;
  StatementProbe probe_;
  std::vector<Finding> findings_;
  std::map<std::string, std::pair<size_t, std::string>> labels_;  // name -> first line, as written
  std::vector<LineInfo> infos_;
  std::vector<Reference> references_;
  std::vector<std::pair<std::string, size_t>> uses_;  // label, line of the U
  std::optional<size_t> sysx_line_;
  std::set<std::string> dimensioned_;
};

}  // namespace

std::vector<Finding> CheckLesson(std::span<const uint8_t> text, const std::string& lesson_dir) {
  return Checker(text, lesson_dir).Run();
}

bool HasErrors(const std::vector<Finding>& findings) {
  return std::any_of(findings.begin(), findings.end(),
                     [](const Finding& f) { return f.severity == Severity::Error; });
}

std::string FormatFinding(const std::string& file_name, const Finding& finding) {
  return file_name + ":" + std::to_string(finding.line) + ": " +
         (finding.severity == Severity::Error ? "error: " : "warning: ") + finding.message;
}

}  // namespace pixrun
