// The names a lesson gives to files (F, K, L, GX, fiz): DOS names on a modern file system.
//
// A name is the lesson's own business: it names a file in the directory pixrun runs in
// (or a folder below it), never one elsewhere, or it names a DOS device. Rules:
//   - "\" and "/" both separate folders; each part is found without case (an exact match
//     wins, else the first match in byte order), and a part that does not exist keeps the
//     case the lesson wrote, so new files are created as written;
//   - refused: an empty name, a name starting with a separator, any ".." part, a drive
//     ("c:..."), and any other name with a colon that is no device;
//   - devices, either case: with a colon con: prn: lst: lpt: lpt1: to lpt3: aux: com:
//     com1: to com4: rdr: pun: nul: null:; without one, as DOS knows them, con prn aux nul
//     com1 to com4 and lpt1 to lpt3.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pixrun {

enum class DeviceKind {
  Console,  // con: the screen and the keyboard
  Printer,  // prn: lst: lpt: lpt1: to lpt3: (printer_port 1 to 3)
  Serial,   // aux: com: com1: to com4: rdr: pun: (the first serial port)
  Null,     // nul: null:
};

struct LessonName {
  enum class Kind { File, Device, Refused };
  Kind kind = Kind::Refused;
  // File: the folders and the file's name, as the lesson wrote them (no empty, "." or ".."
  // part); they are opened inside the lesson's folder by lesson_folder.h.
  std::vector<std::string> parts;
  // File, from ResolveLessonName only (for messages and checks, never to open): `base_dir`
  // followed by the parts as found (or as written), and whether such a file was found.
  std::string path;
  bool exists = false;
  DeviceKind device = DeviceKind::Null;
  int printer_port = 1;
};

// Whether two names are the same but for the case of the letters A to Z (DOS names).
bool SameWithoutCase(std::string_view a, std::string_view b);

// What `name` (spaces around it ignored) names, from its text alone.
LessonName ParseLessonName(std::string_view name);
// The same, with the path of the file looked up in `base_dir` (empty: the current
// directory; otherwise a directory text ending with "/").
LessonName ResolveLessonName(std::string_view name, const std::string& base_dir = "");

}  // namespace pixrun
