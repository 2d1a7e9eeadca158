// morvdb: the population database and the sampling engine of morv on the command line,
// for preparing populations and running experiments in batches.
#include <csignal>
#include <filesystem>
#include <iostream>

#include "host/install_dirs.h"
#include "morv/db/work_seed.h"
#include "morv/dbtool/arguments.h"
#include "morv/dbtool/commands.h"
#include "morv/store/huge_array.h"

namespace {

void OnInterrupt(int) {
  morv::dbtool::RequestStop();
}

}  // namespace

int main(int argc, char** argv) {
  morv::dbtool::Arguments args;
  if (auto error = morv::dbtool::ParseArguments(argc, argv, args)) {
    std::cerr << "morvdb: " << *error << "\n" << morv::dbtool::kUsage;
    return 2;
  }
  if (args.help) {
    std::cout << morv::dbtool::kUsage;
    return 0;
  }
  if (args.version) {
    std::cout << host::VersionLine("morvdb") << "\n";
    return 0;
  }
  // An installed morvdb works on the installed morv's database unless told otherwise.
  if (!args.work_given) {
    std::string problem;
    if (std::optional<std::string> installed = morv::InstalledWorkDir(problem)) {
      args.work_dir = *installed;
    }
    if (!problem.empty()) std::cerr << "morvdb: " << problem << "\n";
  }
  std::error_code error;
  if (!std::filesystem::is_directory(args.work_dir, error)) {
    std::cerr << "Work directory " << args.work_dir << " does not exist.\n";
    return 1;
  }
  morv::DbContext ctx;
  ctx.work_dir = morv::AsWorkDir(args.work_dir);
  ctx.allow_remove_population1 = args.allow_remove_population1;
  // A batch tool has the machine's memory: room for the largest populations.
  morv::HugeHeap heap(size_t{1} << 30);
  std::signal(SIGINT, OnInterrupt);
  return morv::dbtool::RunCommand(args, ctx, heap);
}
