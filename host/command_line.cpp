// ParseCommandLine: takes the host's "--" options off the command line.
#include <charconv>
#include <string_view>
#include <utility>

#include "host/platform.h"

namespace host {
namespace {

// Accepts digits only, and only if they make up the whole text: from_chars takes no sign or
// leading blank, "12x" stops before the end, and a number too big for 64 bits comes back as an
// error. "12x" still leaves 12 in `value`, so use it only after a true result.
bool ParseUnsigned(std::string_view text, uint64_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

std::string Quoted(std::string_view s) {
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted += '"';
  quoted.append(s);
  quoted += '"';
  return quoted;
}

// One "--name[=value]" argument into `options`; returns an error message or "".
std::string ApplyOption(std::string_view name, std::optional<std::string_view> value,
                        Options& options) {
  const std::string option = "--" + std::string(name);
  auto needs_value = [&]() -> std::string {
    return option + " needs a value (" + option + "=...)";
  };
  // An empty value is refused as well, so "--shot=" fails just like "--shot". An empty path in the
  // options therefore keeps meaning that none was given, which is how BasicPlatform tests
  // shot_path and script_path.
  auto path_option = [&](std::string& target) -> std::string {
    if (!value || value->empty()) return needs_value();
    target = std::string(*value);
    return "";
  };
  // Even an empty value is an error: "--realtime=0" is reported instead of switching the flag on.
  auto flag_option = [&](bool& target) -> std::string {
    if (value) return option + " takes no value";
    target = true;
    return "";
  };

  if (name == "video") {
    if (!value) return needs_value();
    if (*value == "window") {
      options.video = Video::Window;
    } else if (*value == "headless") {
      options.video = Video::Headless;
    } else if (*value == "terminal") {
      options.video = Video::Terminal;
    } else {
      return option + ": expected window, headless or terminal, not " + Quoted(*value);
    }
    // Reached only for a valid name, so a rejected value changes neither `video` nor this flag.
    options.video_given = true;
    return "";
  }
  if (name == "script") return path_option(options.script_path);
  if (name == "shot") return path_option(options.shot_path);
  if (name == "text-dump") return path_option(options.text_dump_path);
  if (name == "speaker-log") return path_option(options.speaker_log_path);
  if (name == "lpt-dir") return path_option(options.lpt_dir);
  if (name == "realtime") return flag_option(options.realtime);
  if (name == "monochrome") return flag_option(options.monochrome);
  if (name == "seed") {
    uint64_t seed = 0;
    if (!value) return needs_value();
    if (!ParseUnsigned(*value, seed)) {
      return option + ": expected a whole number 0 or more, not " + Quoted(*value);
    }
    options.seed = seed;
    return "";
  }
  if (name == "scale") {
    uint64_t scale = 0;
    if (!value) return needs_value();
    // The range is checked on the 64-bit value, before the cast to int, so a huge number cannot
    // wrap into the valid range. 0 passes.
    if (!ParseUnsigned(*value, scale) || scale > kMaxScale) {
      return option + ": expected a whole number 1 to " + std::to_string(kMaxScale) +
             " (0 = fit the screen), not " + Quoted(*value);
    }
    options.scale = int(scale);
    return "";
  }
  if (name == "adapter") {
    if (!value) return needs_value();
    if (*value == "vga") {
      options.adapter = Adapter::Vga;
    } else if (*value == "ega") {
      options.adapter = Adapter::Ega;
    } else if (*value == "hercules") {
      options.adapter = Adapter::Hercules;
    } else {
      return option + ": expected vga, ega or hercules, not " + Quoted(*value);
    }
    return "";
  }
  if (name == "lpt-status") {
    static constexpr std::pair<std::string_view, LptStatus> kStatuses[] = {
        {"ready", LptStatus::Ready},        {"slow", LptStatus::Slow},
        {"paper-out", LptStatus::PaperOut}, {"not-ready", LptStatus::NotReady},
        {"error", LptStatus::Error},        {"offline", LptStatus::Offline}};
    if (!value) return needs_value();
    for (const auto& [text, status] : kStatuses) {
      if (*value == text) {
        options.lpt_status = status;
        return "";
      }
    }
    return option + ": expected ready, slow, paper-out, not-ready, error or offline, not " +
           Quoted(*value);
  }
  // A name not handled above is no error here: it is kept for others to look up. "--name" and
  // "--name=" both store an empty string, and a repeated option replaces the earlier value.
  options.extra[std::string(name)] = value ? std::string(*value) : std::string();
  return "";
}

}  // namespace

// Goes through the arguments once, in order, so the last of several equal options wins. A bad
// option adds a message to `errors` and parsing goes on, so one run reports them all.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  if (argc > 0 && argv[0] != nullptr) {
    result.program_path = argv[0];
    const size_t slash = result.program_path.find_last_of('/');
    result.options.window_title =
        slash == std::string::npos ? result.program_path : result.program_path.substr(slash + 1);
  }
  bool host_options_end = false;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    const std::string_view arg = argv[i];
    // Only the first "--" is dropped; a later one reaches the program as an ordinary argument.
    if (!host_options_end && arg == "--") {  // the rest belongs to the program
      host_options_end = true;
      continue;
    }
    // Plain words, empty arguments and single-dash ones such as "-v" go to the program, in their
    // original order.
    if (host_options_end || arg.size() < 3 || arg.substr(0, 2) != "--") {
      result.program_args.emplace_back(arg);
      continue;
    }
    const std::string_view body = arg.substr(2);
    // Only the first '=' separates, so "--shot=a=b.png" has the value "a=b.png". Without one,
    // substr takes the whole body as the name and `value` stays nullopt, which differs from an
    // empty value.
    const size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    std::optional<std::string_view> value;
    if (eq != std::string_view::npos) value = body.substr(eq + 1);
    // Catches arguments such as "--=x".
    if (name.empty()) {
      result.errors.push_back("unknown option " + Quoted(arg));
      continue;
    }
    std::string error = ApplyOption(name, value, result.options);
    if (!error.empty()) result.errors.push_back(std::move(error));
  }
  return result;
}

}  // namespace host
