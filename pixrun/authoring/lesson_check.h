// The lesson checker: what a run of a lesson would stumble over, found before a student
// reaches the line. It reads the lines as the line loop fetches them and runs each
// statement's own handler on a machine with nothing attached (statement_probe.h), so it
// reports what the interpreter would report; on top of that it follows the labels
// (jumps, uses and chains to labels no line defines, labels defined twice), the
// subroutines (a U whose lines never reach an E) and the lines longer than the loader
// takes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pixrun {

struct Finding {
  enum class Severity { Warning, Error };
  Severity severity = Severity::Error;
  int line = 0;  // the editor's line number, from 1
  std::string message;
};

// `lesson_dir`: where the files that L chains to are looked for ("" : not looked for).
// The findings come in the order of their lines.
std::vector<Finding> CheckLesson(std::span<const uint8_t> text, const std::string& lesson_dir = "");

bool HasErrors(const std::vector<Finding>& findings);

// "FILE:LINE: error: message", as compilers write them (editors jump to the line).
std::string FormatFinding(const std::string& file_name, const Finding& finding);

}  // namespace pixrun
