// pixpack: prepares lesson files for pixrun.
//   pixpack [--raw] FILE.PIL    writes the scrambled FILE.PIX beside it
//   pixpack --check FILE.PIL    reports what a run of the lesson would stumble over, with
//                               line numbers; exit code 1 when it found an error (a packed
//                               FILE.PIX is checked as pixrun reads it)
//   pixpack --unpack FILE.PIX   writes the plain text FILE.PIL beside it (not over a
//                               source that holds another text)
// Every pack runs the checker too and prints what it finds as warnings.
// pixrun's lines end in CR LF: a line fetch always drops the two bytes after a line, so
// a lesson saved with LF alone would lose the first character of every line after the
// first (CR alone, likewise). Packing turns lone LFs and CRs into CR LF, drops a UTF-8 byte-order
// mark and turns a UTF-8 text into code page 437, and says so, unless --raw keeps the bytes. TABs
// that cut a line are only warned about. Files are found whatever the case of their names. The
// output is written to a temporary file first and renamed, so a failed run never leaves half a
// lesson behind.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/install_dirs.h"
#include "pixrun/authoring/lesson_check.h"
#include "pixrun/authoring/lesson_text.h"
#include "pixrun/core/program_file.h"
#include "pixrun/core/scramble.h"

namespace {

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    bytes->insert(bytes->end(), buffer, buffer + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temporary = path + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

// "line 4" or "lines 4, 9 and 12"; a long list ends with how many more there are.
std::string LineList(const std::vector<int>& lines) {
  constexpr size_t kShown = 8;
  std::string out = lines.size() == 1 ? "line " : "lines ";
  size_t shown = std::min(lines.size(), kShown);
  for (size_t i = 0; i < shown; ++i) {
    if (i > 0) out += i + 1 == lines.size() ? " and " : ", ";
    out += std::to_string(lines[i]);
  }
  if (lines.size() > shown) out += " and " + std::to_string(lines.size() - shown) + " more";
  return out;
}

void Tell(const std::string& input, const pixrun::TextNotes& notes) {
  const char* name = input.c_str();
  if (notes.byte_order_mark_dropped)
    std::fprintf(stderr, "pixpack: %s: UTF-8 byte-order mark dropped (--raw keeps it)\n", name);
  if (int n = notes.line_feeds_to_crlf; n > 0) {
    std::fprintf(stderr,
                 "pixpack: %s: %d line end%s of LF alone packed as CR LF (--raw keeps them)\n",
                 name, n, n == 1 ? "" : "s");
  }
  if (int n = notes.carriage_returns_to_crlf; n > 0) {
    std::fprintf(stderr,
                 "pixpack: %s: %d line end%s of CR alone packed as CR LF (--raw keeps them)\n",
                 name, n, n == 1 ? "" : "s");
  }
  if (int n = notes.utf8_to_cp437; n > 0) {
    std::fprintf(stderr,
                 "pixpack: %s: %d UTF-8 character%s on %s packed as code page 437 (--raw keeps "
                 "the bytes)\n",
                 name, n, n == 1 ? "" : "s", LineList(notes.utf8_to_cp437_lines).c_str());
  }
  if (!notes.utf8_without_cp437_lines.empty()) {
    std::fprintf(stderr,
                 "pixpack: %s: warning: %s: UTF-8 characters with no code page 437 form are "
                 "packed as their bytes and show as other characters\n",
                 name, LineList(notes.utf8_without_cp437_lines).c_str());
  }
  if (!notes.cutting_tab_lines.empty()) {
    std::fprintf(stderr,
                 "pixpack: %s: warning: %s: a TAB ends the line for pixrun, which skips the "
                 "character after it and reads the rest as a line of its own (use spaces)\n",
                 name, LineList(notes.cutting_tab_lines).c_str());
  }
}

// FILE.EXT -> FILE.<extension>, keeping the case of the extension given (.pil -> .pix).
std::string WithExtension(const std::string& path, const char* upper, const char* lower) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  std::string stem = path;
  bool lower_case = false;
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    stem = path.substr(0, dot);
    lower_case = dot + 1 < path.size() && path[dot + 1] >= 'a' && path[dot + 1] <= 'z';
  }
  return stem + (lower_case ? lower : upper);
}

// Whether a file name ends in .PIX, in any case.
bool IsPacked(const std::string& path) {
  if (path.size() < 4) return false;
  std::string extension = path.substr(path.size() - 4);
  for (char& c : extension) c = char(std::tolower(uint8_t(c)));
  return extension == ".pix";
}

// The folder of a path, for the files a lesson chains to ("." for none).
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

// Prints the checker's findings; in a pack they are all warnings (the lesson is packed
// all the same). True when one of them is an error.
bool ReportFindings(const std::string& input, const std::vector<uint8_t>& text, bool as_warnings) {
  std::vector<pixrun::Finding> findings = pixrun::CheckLesson(text, FolderOf(input));
  for (pixrun::Finding finding : findings) {
    if (as_warnings) finding.severity = pixrun::Finding::Severity::Warning;
    std::fprintf(stderr, "%s\n", pixrun::FormatFinding(input, finding).c_str());
  }
  return pixrun::HasErrors(findings);
}

constexpr const char* kUsage =
    "usage: pixpack [--raw] FILE.PIL    writes the scrambled FILE.PIX\n"
    "       pixpack --check FILE.PIL    checks the lesson, writes nothing\n"
    "       pixpack --unpack FILE.PIX   writes the plain FILE.PIL\n"
    "       pixpack --version | --help\n"
    "Lines ending in LF alone are packed with CR LF, a UTF-8 text as code page 437;\n"
    "--raw keeps the bytes.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool unpack = false;
  bool raw = false;
  bool check = false;
  std::string input;
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("%s\n", host::VersionLine("pixpack").c_str());
    return 0;
  }
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--unpack") {
      unpack = true;
    } else if (arg == "--raw") {
      raw = true;
    } else if (arg == "--check") {
      check = true;
    } else if (arg.starts_with("-") || !input.empty()) {
      return Usage();
    } else {
      input = arg;
    }
  }
  if (input.empty() || (raw && unpack) || (check && unpack)) return Usage();
  // Lessons are DOS names, found whatever their case (as pixrun finds them).
  if (std::string found = pixrun::FindFileIgnoringCase(input); !found.empty()) input = found;
  std::vector<uint8_t> bytes;
  if (!ReadFile(input, &bytes)) {
    std::fprintf(stderr, "pixpack: cannot read %s\n", input.c_str());
    return 1;
  }
  if (check) {
    if (IsPacked(input)) {
      // A packed lesson is checked as pixrun reads it: unscrambled, as it was prepared.
      pixrun::Unscramble(bytes);
    } else {
      // What packing would make of the text is what pixrun would read.
      pixrun::TextNotes notes = pixrun::PrepareLessonText(bytes, raw);
      notes.byte_order_mark_dropped = false;
      notes.line_feeds_to_crlf = notes.carriage_returns_to_crlf = notes.utf8_to_cp437 = 0;
      Tell(input, notes);
    }
    if (bytes.empty()) {
      std::fprintf(stderr, "%s: error: the lesson is empty\n", input.c_str());
      return 1;
    }
    return ReportFindings(input, bytes, false) ? 1 : 0;
  }
  if (!unpack) Tell(input, pixrun::PrepareLessonText(bytes, raw));
  // pixrun answers an empty program with "Not found": packing one would only make a
  // lesson that looks missing.
  if (bytes.empty()) {
    std::fprintf(stderr, "pixpack: %s is empty; pixrun cannot run an empty lesson\n",
                 input.c_str());
    return 1;
  }
  // pixrun's largest program area takes 65,535 bytes, and a program as long as its area
  // is refused, so packing a longer text would only make a lesson that cannot load.
  if (bytes.size() > (unpack ? 65535u : 65534u)) {
    std::fprintf(stderr, "pixpack: %s has %zu bytes; pixrun loads at most 65,534\n", input.c_str(),
                 bytes.size());
    return 1;
  }
  std::string output;
  if (unpack) {
    pixrun::Unscramble(bytes);
    output = WithExtension(input, ".PIL", ".pil");
  } else {
    ReportFindings(input, bytes, true);
    pixrun::Scramble(bytes);
    output = WithExtension(input, ".PIX", ".pix");
  }
  // An output of another case takes the place of the one there, so pixrun cannot pick a
  // stale copy.
  if (std::string found = pixrun::FindFileIgnoringCase(output); !found.empty()) output = found;
  if (output == input) {
    std::fprintf(stderr, "pixpack: %s would overwrite its own input\n", input.c_str());
    return 1;
  }
  // The plain text is the teacher's source: unpacking an older lesson over a source
  // edited since would lose the edits. A source that packs to this very lesson (the same
  // text, perhaps with LF alone or in UTF-8) may be replaced.
  if (unpack) {
    std::vector<uint8_t> existing;
    if (ReadFile(output, &existing) && !existing.empty()) {
      pixrun::PrepareLessonText(existing, false);
      std::vector<uint8_t> unpacked = bytes;
      pixrun::PrepareLessonText(unpacked, false);
      if (existing != unpacked) {
        std::fprintf(stderr,
                     "pixpack: %s exists and holds another text; it is left as it is (move it "
                     "away to unpack %s)\n",
                     output.c_str(), input.c_str());
        return 1;
      }
    }
  }
  if (!WriteFile(output, bytes)) {
    std::fprintf(stderr, "pixpack: cannot write %s\n", output.c_str());
    return 1;
  }
  std::printf("%s\n", output.c_str());
  return 0;
}
