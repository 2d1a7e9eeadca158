/*
 * Turns the words of the command line into an Arguments record, and offers the checks for whole
 * numbers and names that its text values need. Parsing only sorts the words: option values stay
 * text, and ranges are not tested here. Options may stand before or after the command, since the
 * first word that is not an option becomes the command and later ones its operands. Parsing stops
 * at the first error, which leaves the record partly filled.
 */
#include "morv/dbtool/arguments.h"

#include <cctype>
#include <string_view>

#include "host/cp437.h"

namespace morv::dbtool {

std::optional<long long> ParseWhole(const std::string& text, long long max) {
  // Eighteen digits always fit in a long long, so the loop cannot overflow. Leading zeros count
  // towards the 18.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

std::optional<std::string> NameInCodePage437(const std::string& utf8, size_t capacity,
                                             std::string& error) {
  std::string name;
  std::string_view rest = utf8;
  while (!rest.empty()) {
    const std::string_view before = rest;
    const std::optional<char32_t> c = host::NextUtf8(rest);
    // NextUtf8 shortens rest by what it consumed, so the difference in length gives the bytes of
    // this one character, for quoting in the message.
    const std::string typed(before.substr(0, before.size() - rest.size()));
    if (!c) {
      error = "The name is not valid UTF-8 text.";
      return std::nullopt;
    }
    const std::optional<uint8_t> code = host::Cp437FromUnicode(*c);
    // Tested before the missing code, so that a control character gets its own message whether or
    // not the conversion finds a code for it.
    if (*c < 0x20 || *c == 0x7F) {
      error = "The name holds a control character.";
      return std::nullopt;
    }
    if (!code) {
      error = "The name cannot be stored: \"" + typed +
              "\" is not in the database's character set (code page 437).";
      return std::nullopt;
    }
    name.push_back(static_cast<char>(*code));
  }
  // The length is measured after conversion, one byte per character: an é takes two bytes in UTF-8
  // but counts once.
  if (name.size() > capacity) {
    error = "A name holds at most " + std::to_string(capacity) + " characters (this one has " +
            std::to_string(name.size()) + ").";
    return std::nullopt;
  }
  return name;
}

std::optional<std::string> ParseArguments(int argc, const char* const* argv, Arguments& out) {
  std::vector<std::string> words(argv + 1, argv + argc);
  for (size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    std::optional<std::string> inline_value;
    if (word.rfind("--", 0) == 0) {
      size_t equals = word.find('=');
      // Only the first equals sign splits the word, so --name=a=b gives the value a=b.
      if (equals != std::string::npos) {
        inline_value = word.substr(equals + 1);
        word = word.substr(0, equals);
      }
    }
    // Fetches the value of the current option: the text after the equals sign if there was one,
    // even if empty, else the next word. Advancing i makes the main loop skip that word, which is
    // taken even when it starts with dashes.
    auto value = [&](std::string& target) -> std::optional<std::string> {
      if (inline_value) {
        target = *inline_value;
        return std::nullopt;
      }
      if (i + 1 >= words.size()) return word + " needs a value";
      target = words[++i];
      return std::nullopt;
    };
    // The target is set only on success, so an option that was not given stays distinguishable
    // from one given an empty value.
    auto optional_value = [&](std::optional<std::string>& target) -> std::optional<std::string> {
      std::string text;
      if (auto error = value(text)) return error;
      target = text;
      return std::nullopt;
    };
    std::optional<std::string> error;
    if (word == "--work") {
      error = value(out.work_dir);
      out.work_given = true;
    } else if (word == "--name") {
      error = optional_value(out.name);
    } else if (word == "--samples") {
      error = optional_value(out.samples);
    } else if (word == "--condition") {
      std::string text;
      error = value(text);
      // Conditions accumulate in order, whereas repeating a single-valued option such as --name
      // replaces the earlier value.
      if (!error) out.conditions.push_back(text);
    } else if (word == "--save") {
      error = optional_value(out.save);
    } else if (word == "--seed") {
      error = optional_value(out.seed);
    } else if (word == "--threads") {
      error = optional_value(out.threads);
    } else if (word == "--coverage") {
      // The level is optional: a number right after the option is taken as it.
      const auto looks_like_level = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
      };
      // So --coverage 99 takes 99, while --coverage followed by run gives 95 and leaves run to be
      // read as the command. Only digits and dots are looked for, so 1.2.3 is taken as well.
      if (inline_value) {
        out.coverage = *inline_value;
      } else if (i + 1 < words.size() && looks_like_level(words[i + 1])) {
        out.coverage = words[++i];
      } else {
        out.coverage = "95";
      }
    } else if (word == "--csv" && !inline_value) {
      out.csv = true;
    } else if (word == "--rp1" && !inline_value) {
      out.allow_remove_population1 = true;
    } else if ((word == "--help" || word == "-h") && !inline_value) {
      out.help = true;
    } else if (word == "--version" && !inline_value) {
      out.version = true;
    } else if (word.rfind("--", 0) == 0) {
      // Reports the word as typed, because word has already lost the part from the equals sign on.
      return "unknown option " + words[i];
    } else if (out.command.empty()) {
      out.command = word;
    } else {
      out.operands.push_back(word);
    }
    if (error) return error;
  }
  return std::nullopt;
}

}  // namespace morv::dbtool
