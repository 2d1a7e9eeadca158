// What a run tells its author on stderr beside the screen: each error report and each
// label search that found nothing, with the source file and line ("LESSON.PIL line 12:"),
// and the checker's findings on a lesson run from its .PIL source. In the terminal the
// screen is drawn on the same tty, so there the notes wait until the run has given the
// terminal back (when stderr goes elsewhere they are written at once).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pixrun/core/run_watchers.h"

namespace pixrun {

class RunNotes : public ReportWatcher {
 public:
  explicit RunNotes(bool wait_for_the_end) : wait_(wait_for_the_end) {}
  ~RunNotes() override { Flush(); }
  RunNotes(const RunNotes&) = delete;
  RunNotes& operator=(const RunNotes&) = delete;

  void Say(const std::string& note);
  // Writes what waited; later notes are written at once.
  void Flush();

  void ErrorReported(Interpreter& interpreter, const char* word) override;
  void LabelNotFound(Interpreter& interpreter, const char* label, uint32_t jump_line) override;

 private:
  std::string Where(Interpreter& interpreter, uint32_t line) const;

  bool wait_;
  std::vector<std::string> waiting_;
};

// Hands each report to every watcher in turn.
class ReportWatchers : public ReportWatcher {
 public:
  void Add(ReportWatcher* watcher) { watchers_.push_back(watcher); }
  bool empty() const { return watchers_.empty(); }
  void ErrorReported(Interpreter& interpreter, const char* word) override {
    for (ReportWatcher* w : watchers_) w->ErrorReported(interpreter, word);
  }
  void LabelNotFound(Interpreter& interpreter, const char* label, uint32_t jump_line) override {
    for (ReportWatcher* w : watchers_) w->LabelNotFound(interpreter, label, jump_line);
  }

 private:
  std::vector<ReportWatcher*> watchers_;
};

}  // namespace pixrun
