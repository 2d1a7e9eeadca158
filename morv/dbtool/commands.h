// The morvdb commands. Each prints its result on stdout, its errors on stderr, and
// returns the exit code: 0 done, 1 refused or failed, 2 a usage error, 130 stopped.
#pragma once

#include "morv/db/db_files.h"
#include "morv/dbtool/arguments.h"
#include "morv/store/huge_array.h"

namespace morv::dbtool {

// Called from the SIGINT handler (async-signal-safe); a run stops between two samples
// when it sees the request.
void RequestStop();

// A run's value arrays come out of `heap`.
int RunCommand(const Arguments& args, const DbContext& ctx, HugeHeap& heap);

}  // namespace morv::dbtool
