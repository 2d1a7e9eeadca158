// The morvdb commands. Each prints its result on stdout, its errors on stderr, and
// returns the exit code: 0 done, 1 refused or failed, 2 a usage error, 130 stopped.
#pragma once

#include <csignal>

#include "morv/db/db_files.h"
#include "morv/dbtool/arguments.h"

namespace morv::dbtool {

// Set by SIGINT; a run stops between two samples when it sees it.
extern volatile std::sig_atomic_t stop_requested;

int RunCommand(const Arguments& args, const DbContext& ctx);

}  // namespace morv::dbtool
