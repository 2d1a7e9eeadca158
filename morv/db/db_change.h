// One change of the database (an import, a save, a deletion, a new name) as a whole: its
// files are replaced and removed together or not at all, also when the program is killed
// half-way.
//
// Every new content is written in full to a temporary file beside its target first (a full
// disk or a read-only folder fails here, with every target untouched). Then a small
// journal (.morv-journal in the work directory) records the renames and removals the
// change is about to make, and only then are they made; the journal goes when they are
// done. A change killed after its journal was written is finished by the next change under
// the lock (its temporaries are still there); one killed before it left only temporaries,
// which are removed. A step that fails in a running program turns the journal into the way
// back and takes it, so a failed change leaves every file as it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "morv/db/db_files.h"

namespace morv {

inline constexpr char kJournalName[] = ".morv-journal";

class DatabaseChange {
 public:
  explicit DatabaseChange(const DbContext& ctx);
  ~DatabaseChange();
  DatabaseChange(const DatabaseChange&) = delete;
  DatabaseChange& operator=(const DatabaseChange&) = delete;

  // The new content of `path` (a file of the work directory) in one piece.
  bool Stage(const std::string& path, std::span<const uint8_t> bytes);
  // The new content of `path` written piece by piece: a stream open for writing (and
  // reading back), owned by this object; null when the temporary cannot be made.
  std::FILE* StageStream(const std::string& path);
  // `path` (a file of the work directory) goes when the change is made.
  void Remove(const std::string& path);
  // Makes the change: true when every file was replaced and removed; false with every
  // file as it was before.
  bool Commit();

 private:
  struct Staged {
    std::string target;
    std::string temporary;
    std::FILE* stream = nullptr;
  };
  void Discard();
  const DbContext& ctx_;
  std::vector<Staged> staged_;
  std::vector<std::string> removed_;
  bool failed_ = false;
  bool journal_left_ = false;  // a journal stays for the next change: keep its files
};

// Finishes (or takes back) the change a killed program left in its journal. Call it only
// while holding the DatabaseLock. False when a journal is there and cannot be carried out
// (the database is then not to be changed).
bool FinishInterruptedChange(const DbContext& ctx);

// True when a change's journal is in the work directory: one in progress, or one left by
// a killed program.
bool HasInterruptedChange(const DbContext& ctx);

}  // namespace morv
