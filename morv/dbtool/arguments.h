// The command line of morvdb: global options, the command word, its operands and options.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morv::dbtool {

struct Arguments {
  std::string work_dir = "./";            // --work DIR
  bool work_given = false;                // --work was on the command line
  bool allow_remove_population1 = false;  // --rp1
  bool csv = false;                       // --csv
  bool help = false;                      // --help, -h
  bool version = false;                   // --version
  std::string command;                    // import, list, variables, run, show, delete, clear
  std::vector<std::string> operands;      // words after the command
  std::optional<std::string> name;        // --name NAME
  std::optional<std::string> samples;     // --samples S
  std::vector<std::string> conditions;    // --condition VAR:TYPE:SIZE, in order
  std::optional<std::string> save;        // --save EXP
  std::optional<std::string> seed;        // --seed N
  std::optional<std::string> threads;     // --threads N
  std::optional<std::string> coverage;    // --coverage [LEVEL] ("95" when not given)
};

// Parses argv; returns an error message for an unknown option or a missing value.
std::optional<std::string> ParseArguments(int argc, const char* const* argv, Arguments& out);

// A whole number in 0..max from decimal digits only; nothing for anything else.
std::optional<long long> ParseWhole(const std::string& text, long long max);

// A name typed on the command line (UTF-8) in the database's character set, code page
// 437, one byte per character. Nothing, with the reason in `error`, when it is not UTF-8,
// holds a character code page 437 has not got or a control character, or is longer than
// `capacity` characters.
std::optional<std::string> NameInCodePage437(const std::string& utf8, size_t capacity,
                                             std::string& error);

inline constexpr char kSamplesRange[] =
    "--samples S is the number of samples: a whole number from 1 to 9999";

inline constexpr char kUsage[] =
    "usage: morvdb [--work DIR] COMMAND ...\n"
    "  import FILE [--name NAME]     add a population from a data file: plain text (values\n"
    "                                separated by spaces) or a spreadsheet's CSV (commas,\n"
    "                                semicolons or tabs; a first line of names); says on\n"
    "                                stderr what it found\n"
    "  list [--csv]                  the population table\n"
    "  variables SLOT                the statistics and histograms of its variables\n"
    "  rename SLOT NAME              a new name for the population\n"
    "  rename SLOT VAR NAME          a new name for its variable VAR (1 to 17)\n"
    "  export SLOT [--csv]           its values with their names, tab-separated (--csv:\n"
    "                                comma-separated), to import again or into a spreadsheet\n"
    "  run SLOT --samples S --condition VAR:TYPE:SIZE ... [--save EXP] [--seed N] [--csv]\n"
    "      [--threads N] [--coverage [LEVEL]]\n"
    "                                run an experiment (1 to 4 conditions; TYPE is SRSN,\n"
    "                                SRSW or SYS), optionally save it into slot EXP; on N\n"
    "                                threads (default: every processor; same numbers);\n"
    "                                --coverage: how often mean +- z SE covers mu at\n"
    "                                LEVEL percent (default 95)\n"
    "  show SLOT EXP [--csv]         the estimates of a saved experiment\n"
    "  delete SLOT [EXP] [--rp1]     delete a population (slot 1 only with --rp1) or one\n"
    "                                of its experiments\n"
    "  clear SLOT                    erase the files (*.Pnn) of a slot that the population\n"
    "                                list calls free, so that an import can use it again\n"
    "  --version                     the version of morvdb\n"
    "The work directory (default: the current one; for an installed morvdb the installed\n"
    "morv's, ~/.local/share/morv-pixrun/morv) holds MORV.LST and the population files.\n"
    "Changes of the database (import, rename, run --save, delete, clear) take turns through\n"
    "the lock file .morv-lock there; one that waits more than a few seconds gives up and\n"
    "says so.\n"
    "A change killed half-way is finished by the next change (or the next command that\n"
    "reads the database), through the journal .morv-journal it writes before it starts.\n";

}  // namespace morv::dbtool
