// pixpack: prepares lesson files for pixrun.
//   pixpack [--raw] FILE.PIL    writes the scrambled FILE.PIX beside it
//   pixpack --unpack FILE.PIX   writes the plain text FILE.PIL beside it (not over a
//                               source that holds another text)
// pixrun's lines end in CR LF: a line fetch always drops the two bytes after a line, so
// a lesson saved with LF alone would lose the first character of every line after the
// first. Packing turns lone LFs into CR LF and says so, unless --raw keeps the bytes.
// The output is written to a temporary file first and renamed, so a failed run never
// leaves half a lesson behind.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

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

// Every LF without a CR before it becomes CR LF; returns how many did.
int LoneLineFeedsToCrLf(std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> out;
  out.reserve(bytes.size() + bytes.size() / 16);
  int changed = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
      out.push_back('\r');
      ++changed;
    }
    out.push_back(bytes[i]);
  }
  if (changed > 0) bytes = std::move(out);
  return changed;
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

int Usage() {
  std::fprintf(stderr,
               "usage: pixpack [--raw] FILE.PIL    writes the scrambled FILE.PIX\n"
               "       pixpack --unpack FILE.PIX   writes the plain FILE.PIL\n"
               "Lines ending in LF alone are packed with CR LF; --raw keeps the bytes.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool unpack = false;
  bool raw = false;
  std::string input;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--unpack") {
      unpack = true;
    } else if (arg == "--raw") {
      raw = true;
    } else if (arg.starts_with("-") || !input.empty()) {
      return Usage();
    } else {
      input = arg;
    }
  }
  if (input.empty() || (raw && unpack)) return Usage();
  std::vector<uint8_t> bytes;
  if (!ReadFile(input, &bytes)) {
    std::fprintf(stderr, "pixpack: cannot read %s\n", input.c_str());
    return 1;
  }
  // pixrun answers an empty program with "Not found": packing one would only make a
  // lesson that looks missing.
  if (bytes.empty()) {
    std::fprintf(stderr, "pixpack: %s is empty; pixrun cannot run an empty lesson\n",
                 input.c_str());
    return 1;
  }
  if (!unpack && !raw) {
    if (int changed = LoneLineFeedsToCrLf(bytes); changed > 0) {
      std::fprintf(stderr,
                   "pixpack: %s: %d line end%s of LF alone packed as CR LF (--raw keeps them)\n",
                   input.c_str(), changed, changed == 1 ? "" : "s");
    }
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
    pixrun::Scramble(bytes);
    output = WithExtension(input, ".PIX", ".pix");
  }
  if (output == input) {
    std::fprintf(stderr, "pixpack: %s would overwrite its own input\n", input.c_str());
    return 1;
  }
  // The plain text is the teacher's source: unpacking an older lesson over a source
  // edited since would lose the edits. A source that packs to this very lesson (the same
  // text, perhaps with LF alone) may be replaced.
  if (unpack) {
    std::vector<uint8_t> existing;
    if (ReadFile(output, &existing) && !existing.empty()) {
      LoneLineFeedsToCrLf(existing);
      std::vector<uint8_t> unpacked = bytes;
      LoneLineFeedsToCrLf(unpacked);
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
