#include "morv/db/db_change.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "morv/db/file_ops.h"
#include "morv/dos/dos_files.h"

namespace morv {

namespace fs = std::filesystem;

namespace {

// A journal holds a few dozen names; anything longer is not one of ours.
constexpr size_t kMaxJournalBytes = 64 * 1024;
constexpr char kJournalHeader[] = "morv change";
constexpr char kJournalEnd[] = "end";

// One step of a change, on names of the work directory. Each can be taken again after a
// kill without harm: a move whose source is gone was made already, a removal of a file
// that is not there is done.
struct Step {
  enum class Kind { kMove, kRemove };
  Kind kind;
  std::string from;  // kMove: the file renamed; kRemove: the file removed
  std::string to;    // kMove: its new name
};

FileOps& OpsOf(const DbContext& ctx) {
  return ctx.file_ops != nullptr ? *ctx.file_ops : SystemFileOps();
}

std::string NameOf(const std::string& path) {
  return fs::path(path).filename().string();
}

std::string DirectoryOf(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  return (parent.empty() ? fs::path(".") : parent).string();
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

mode_t CurrentUmask() {
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// A new, private temporary file beside `target`; -1 when none can be made.
int MakeTemporary(const std::string& target, std::string& name) {
  name = DirectoryOf(target) + "/" + kTemporaryPrefix + "XXXXXX";
  return mkstemp(name.data());
}

// A fresh temporary name beside `target` that no file has (empty when none can be made):
// the name a step renames or links a file to.
std::string FreeTemporaryName(const std::string& target) {
  std::string name;
  const int fd = MakeTemporary(target, name);
  if (fd < 0) return "";
  close(fd);
  unlink(name.c_str());
  return name;
}

bool RunSteps(const DbContext& ctx, const std::vector<Step>& steps) {
  FileOps& ops = OpsOf(ctx);
  for (const Step& step : steps) {
    const std::string from = ctx.work_dir + step.from;
    if (step.kind == Step::Kind::kRemove) {
      if (!ops.Remove(from)) return false;
    } else if (Exists(from) && !ops.Rename(from, ctx.work_dir + step.to)) {
      return false;
    }
  }
  return true;
}

std::string JournalText(const std::vector<Step>& steps) {
  std::string text = std::string(kJournalHeader) + "\n";
  for (const Step& step : steps) {
    text += step.kind == Step::Kind::kMove ? "move\t" + step.from + "\t" + step.to + "\n"
                                           : "remove\t" + step.from + "\n";
  }
  return text + kJournalEnd + "\n";
}

// The steps of a journal's text; false when it is not a whole journal.
bool ParseJournal(const std::string& text, std::vector<Step>& steps) {
  steps.clear();
  size_t at = 0;
  bool header = false;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!header) {
      if (line != kJournalHeader) return false;
      header = true;
      continue;
    }
    if (line == kJournalEnd) return at == text.size();
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) return false;
    const std::string word = line.substr(0, tab);
    const std::string rest = line.substr(tab + 1);
    if (word == "remove" && !rest.empty() && rest.find('\t') == std::string::npos) {
      steps.push_back({Step::Kind::kRemove, rest, ""});
    } else if (const size_t second = rest.find('\t');
               word == "move" && second != std::string::npos && second > 0 &&
               second + 1 < rest.size() && rest.find('\t', second + 1) == std::string::npos) {
      steps.push_back({Step::Kind::kMove, rest.substr(0, second), rest.substr(second + 1)});
    } else {
      return false;
    }
  }
  return false;
}

// Puts the journal in place in one rename, written in full beforehand.
bool WriteJournal(const DbContext& ctx, const std::vector<Step>& steps) {
  const std::string journal = ctx.work_dir + kJournalName;
  std::string temporary;
  const int fd = MakeTemporary(journal, temporary);
  if (fd < 0) return false;
  std::FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  const std::string text = JournalText(steps);
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  FileOps& ops = OpsOf(ctx);
  if (ops.Finish(stream) && written && ops.Rename(temporary, journal)) return true;
  ops.Remove(temporary);
  return false;
}

bool SafeName(const std::string& name) {
  return !name.empty() && name.find_first_of("\t\n/") == std::string::npos;
}

bool IsTemporaryName(const std::string& name) {
  const std::string prefix = kTemporaryPrefix;
  return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         SafeName(name);
}

// A list (*.LST: morv under another name keeps its own) or a population's file (*.Pnn), in
// any case.
bool IsDatabaseName(const std::string& name) {
  if (!SafeName(name)) return false;
  if (MatchesDosPattern(name, "*.LST")) return true;
  const size_t n = name.size();
  return MatchesDosPattern(name, "*.P??") &&
         std::isdigit(static_cast<unsigned char>(name[n - 2])) &&
         std::isdigit(static_cast<unsigned char>(name[n - 1]));
}

// The kind of file lstat finds: 0 when there is none.
mode_t KindOf(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// A file a step may move or remove: missing (the step was taken), or anything but a
// folder (a clear takes away a pipe or a link by its name).
bool MovableKind(mode_t kind) {
  return kind != S_IFDIR;
}

// Whether the steps read from a journal are ones a change of ours writes: each move takes a
// temporary to a database file or a database file to a temporary, each removal takes a
// database file or a temporary, and each names files (not folders) of the work directory.
// A journal found in the folder is input: one that names anything else, however whole,
// is not carried out, so nothing beside the database and nothing outside it is touched.
bool StepsOfOurs(const DbContext& ctx, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (!MovableKind(KindOf(ctx.work_dir + step.from))) return false;
    if (step.kind == Step::Kind::kRemove) {
      if (!IsTemporaryName(step.from) && !IsDatabaseName(step.from)) return false;
      continue;
    }
    const bool out_of_temporary = IsTemporaryName(step.from) && IsDatabaseName(step.to);
    const bool into_temporary = IsDatabaseName(step.from) && IsTemporaryName(step.to);
    if (!out_of_temporary && !into_temporary) return false;
    if (KindOf(ctx.work_dir + step.to) == S_IFDIR) return false;
  }
  return true;
}

}  // namespace

DatabaseChange::DatabaseChange(const DbContext& ctx) : ctx_(ctx) {}

DatabaseChange::~DatabaseChange() {
  Discard();
}

void DatabaseChange::Discard() {
  for (Staged& s : staged_) {
    if (s.stream != nullptr) std::fclose(s.stream);
    s.stream = nullptr;
    // A journal that stays needs the temporaries it moves.
    if (!s.temporary.empty() && !journal_left_) OpsOf(ctx_).Remove(s.temporary);
  }
  staged_.clear();
  removed_.clear();
}

std::FILE* DatabaseChange::StageStream(const std::string& path) {
  Staged s;
  s.target = path;
  const int fd = SafeName(NameOf(path)) ? MakeTemporary(path, s.temporary) : -1;
  if (fd < 0) {
    failed_ = true;
    return nullptr;
  }
  s.stream = fdopen(fd, "w+b");
  if (s.stream == nullptr) {
    close(fd);
    unlink(s.temporary.c_str());
    failed_ = true;
    return nullptr;
  }
  staged_.push_back(s);
  return staged_.back().stream;
}

bool DatabaseChange::Stage(const std::string& path, std::span<const uint8_t> bytes) {
  std::FILE* stream = StageStream(path);
  if (stream == nullptr) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size()) failed_ = true;
  return !failed_;
}

void DatabaseChange::Remove(const std::string& path) {
  if (!SafeName(NameOf(path))) failed_ = true;
  removed_.push_back(path);
}

bool DatabaseChange::Commit() {
  FileOps& ops = OpsOf(ctx_);
  // Every byte must be out before anything is renamed: a full disk shows here.
  for (Staged& s : staged_) {
    if (!ops.Finish(s.stream)) failed_ = true;
    s.stream = nullptr;
    // mkstemp makes the file private; database files are ordinary files.
    if (!failed_) chmod(s.temporary.c_str(), 0644 & ~CurrentUmask());
  }
  if (failed_) {
    Discard();
    return false;
  }
  // One file replaced by one rename is whole by itself.
  if (staged_.size() == 1 && removed_.empty()) {
    const bool ok = ops.Rename(staged_[0].temporary, staged_[0].target);
    if (ok) staged_[0].temporary.clear();
    Discard();
    return ok;
  }
  // The way forward, the way back, and the second names that only the way back uses.
  std::vector<Step> forward, backward;
  std::vector<std::string> aside;
  bool ready = true;
  for (const Staged& s : staged_) {
    forward.push_back({Step::Kind::kMove, NameOf(s.temporary), NameOf(s.target)});
    if (Exists(s.target)) {
      const std::string kept = FreeTemporaryName(s.target);
      if (kept.empty() || !ops.Link(s.target, kept)) {
        ready = false;
        break;
      }
      aside.push_back(kept);
      backward.insert(backward.begin(), {Step::Kind::kMove, NameOf(kept), NameOf(s.target)});
    } else {
      backward.insert(backward.begin(), {Step::Kind::kRemove, NameOf(s.target), ""});
    }
  }
  for (size_t k = 0; ready && k < removed_.size(); ++k) {
    const std::string& path = removed_[k];
    const std::string trash = FreeTemporaryName(path);
    if (trash.empty()) ready = false;
    aside.push_back(trash);
    forward.push_back({Step::Kind::kMove, NameOf(path), NameOf(trash)});
    backward.insert(backward.begin(), {Step::Kind::kMove, NameOf(trash), NameOf(path)});
  }
  const auto clear_aside = [&] {
    for (const std::string& name : aside) {
      if (!name.empty()) ops.Remove(name);
    }
  };
  if (!ready || !WriteJournal(ctx_, forward)) {
    clear_aside();
    Discard();
    return false;
  }
  const std::string journal = ctx_.work_dir + kJournalName;
  bool made = RunSteps(ctx_, forward);
  if (!made) {
    // Back to the files as they were; when the way back cannot even be written down, the
    // change is finished instead, now or by the next change.
    if (WriteJournal(ctx_, backward)) {
      if (!RunSteps(ctx_, backward)) journal_left_ = true;
    } else {
      made = RunSteps(ctx_, forward);
      if (!made) journal_left_ = true;
    }
  }
  if (journal_left_) {
    Discard();
    return false;
  }
  ops.Remove(journal);  // one left behind is taken again harmlessly: every step is done
  clear_aside();
  if (made) {
    for (Staged& s : staged_) s.temporary.clear();
  }
  Discard();
  return made;
}

bool HasInterruptedChange(const DbContext& ctx) {
  return Exists(ctx.work_dir + kJournalName);
}

bool FinishInterruptedChange(const DbContext& ctx) {
  const std::string journal = ctx.work_dir + kJournalName;
  if (!Exists(journal)) return true;
  FileOps& ops = OpsOf(ctx);
  // Ours is a regular file: a link (to a journal elsewhere, to a device) is not followed.
  if (KindOf(journal) != S_IFREG) return ops.Remove(journal);
  bool not_regular = false;
  std::FILE* file = OpenRegularFile(journal, "rb", &not_regular);
  if (file == nullptr) return not_regular && ops.Remove(journal);
  std::string text(kMaxJournalBytes + 1, '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  const bool read = !std::ferror(file);
  std::fclose(file);
  if (!read) return false;
  std::vector<Step> steps;
  // A journal is put in place whole, so one that does not read as one is not ours: it
  // describes no change.
  if (text.size() <= kMaxJournalBytes && ParseJournal(text, steps) && StepsOfOurs(ctx, steps)) {
    if (!RunSteps(ctx, steps)) return false;
  }
  return ops.Remove(journal);
}

}  // namespace morv
