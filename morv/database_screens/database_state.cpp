/*
 * Holds a per-thread pointer to a DatabaseState it does not own; BindDatabase returns the previous
 * one for later restoring.
 */
#include "morv/database_screens/database_state.h"

namespace morv {
namespace {

thread_local DatabaseState* g_database = nullptr;

}  // namespace

DatabaseState& Database() {
  if (g_database == nullptr) NothingBound("the database screens' state");
  return *g_database;
}

DatabaseState* BindDatabase(DatabaseState* database) {
  DatabaseState* previous = g_database;
  g_database = database;
  return previous;
}

}  // namespace morv
