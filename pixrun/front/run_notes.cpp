/*
 * Turns the interpreter's error and label reports into one-line notes: both handlers pass their
 * text to Say, which prints it or queues it depending on wait_, and Flush prints the queue in
 * order and ends the queuing for good.
 */
#include "pixrun/front/run_notes.h"

#include <cstdio>

#include "pixrun/authoring/source_lines.h"
#include "pixrun/core/line_loop.h"

namespace pixrun {

void RunNotes::Say(const std::string& note) {
  if (wait_) {
    waiting_.push_back(note);
    return;
  }
  std::fprintf(stderr, "%s\n", note.c_str());
  std::fflush(stderr);
}

void RunNotes::Flush() {
  wait_ = false;
  for (const std::string& note : waiting_) std::fprintf(stderr, "%s\n", note.c_str());
  // Emptied because the destructor flushes again, which would otherwise print each queued note
  // twice.
  waiting_.clear();
  std::fflush(stderr);
}

std::string RunNotes::Where(Interpreter& interpreter, uint32_t line) const {
  // The view ends at the loaded bytes, so nothing beyond them in the program area takes part in
  // finding the line number.
  std::span<const uint8_t> text(interpreter.program_area().data(), interpreter.loaded_bytes());
  return SourceNameOf(interpreter.program_name()) + " line " +
         std::to_string(EditorLineAt(text, line)) + ":";
}

void RunNotes::ErrorReported(Interpreter& interpreter, const char* word) {
  const RunState& run = interpreter.run_state();
  std::string where = Where(interpreter, run.current_line);
  if (run.x_mode) where += " (the line X computed)";
  Say(where + " " + word + " error in following line: " + ReadableCurrentLine(interpreter));
}

void RunNotes::LabelNotFound(Interpreter& interpreter, const char* label, uint32_t jump_line) {
  // The missing label was named by the chaining L, not at jump_line, so this note gives the source
  // file without a line number.
  if (SearchedForAChainedLabel(interpreter, jump_line)) {
    Say(SourceNameOf(interpreter.program_name()) + ": error, label " + label +
        " not found (the label the L chaining to it named)");
    return;
  }
  Say(Where(interpreter, jump_line) + " error, label " + label + " not found");
}

}  // namespace pixrun
