/*
 * Records each call below root that makes, moves or removes a name as a change waiting on the
 * syncs of the folders it touched, and at every sync and at finish replays those changes, with
 * chosen sets of the unsynced ones lost, to build the trees a power cut could leave. The
 * constructor and the recording calls keep file contents reachable through hard links in the stash
 * folder. state() rebuilds a tree from the initial snapshot and the kept changes, check_state
 * skips trees already seen, and write_and_check copies a tree out and runs the check on its own
 * thread with the real calls in place. While a check runs, checking_ stops the replay from
 * recording its own calls.
 */
#include "support/power_cut_calls.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace valnor::testing {

namespace {

namespace fs = std::filesystem;

// At or below the folder.
bool is_within(const fs::path& path, const fs::path& folder) {
  // Otherwise path lies within folder when folder's components are a prefix of path's, so "a/bc"
  // is not within "a/b"; a path equal to the folder counts as within it.
  if (folder.empty()) return true;
  const auto [folder_end, path_at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folder_end == folder.end();
}

// The choices of the unsynced changes that last: every one for a few, otherwise a spread.
std::vector<std::vector<bool>> choices_for(std::size_t count, std::mt19937& random) {
  std::vector<std::vector<bool>> choices;
  // Every subset is tried, bit i of the mask deciding change i: three changes give masks 0 to 7,
  // eight choices, and six give 64.
  if (count <= 6) {
    for (unsigned long mask = 0; mask < (1UL << count); ++mask) {
      std::vector<bool> kept(count);
      for (std::size_t i = 0; i < count; ++i) kept[i] = (mask >> i) & 1U;
      choices.push_back(kept);
    }
    return choices;
  }
  // Above six: all kept, none kept, and for each i all but i, only i, and the first i. Ten changes
  // give 2 + 30 + 16 = 48 choices; repeats are left to check_state.
  choices.emplace_back(count, true);
  choices.emplace_back(count, false);
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<bool> all_but(count, true);
    all_but[i] = false;
    choices.push_back(all_but);
    std::vector<bool> only(count, false);
    only[i] = true;
    choices.push_back(only);
    std::vector<bool> first(count, false);
    std::fill(first.begin(), first.begin() + static_cast<long>(i), true);
    choices.push_back(first);
  }
  // random_ has a fixed seed, so these picks repeat from run to run.
  std::bernoulli_distribution coin(0.5);
  for (int round = 0; round < 16; ++round) {
    std::vector<bool> kept(count);
    for (std::size_t i = 0; i < count; ++i) kept[i] = coin(random);
    choices.push_back(kept);
  }
  return choices;
}

}  // namespace

Power_cut_calls::Power_cut_calls(fs::path root, fs::path work, std::function<void(const fs::path&)> check)
    : root_(std::move(root)), work_(std::move(work)), check_(std::move(check)) {
  // link fails across file systems, so work must lie on root's file system.
  fs::create_directories(work_ / "stash");
  // Only folders and regular files are snapshotted; other kinds of entries are skipped.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
    const fs::path name = relative(entry.path());
    if (entry.is_directory())
      initial_[name] = Entry{true, {}};
    else if (entry.is_regular_file())
      initial_[name] = Entry{false, stash(entry.path())};
  }
}

Power_cut_calls::~Power_cut_calls() {
  std::error_code ignored;
  fs::remove_all(work_, ignored);
}

bool Power_cut_calls::below_root(const fs::path& path) const {
  // Paths are normalized lexically, without resolving links; root itself is not below root, so
  // changes to it are not noted.
  return is_within(path.lexically_normal(), root_.lexically_normal()) && path.lexically_normal() != root_.lexically_normal();
}

fs::path Power_cut_calls::relative(const fs::path& path) const {
  return path.lexically_normal().lexically_relative(root_.lexically_normal());
}

// A hard link keeps the file's content reachable whatever later happens to its names; files
// are told by their inode, so every name of one file shares one stash.
std::string Power_cut_calls::stash(const fs::path& path) {
  struct stat status {};
  // A path that is no longer there or is not a regular file gives the empty name, which state()
  // takes as no content.
  if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
  const std::string inode = std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
  const auto known = stashed_by_inode_.find(inode);
  if (known != stashed_by_inode_.end()) return known->second;
  // Stash names count from 1, so a stashed file never has the empty name.
  const std::string name = std::to_string(++stashed_);
  if (::link(path.c_str(), (work_ / "stash" / name).c_str()) != 0)
    throw std::system_error(errno, std::system_category(), "link " + path.string());
  stashed_by_inode_[inode] = name;
  return name;
}

void Power_cut_calls::note(Kind kind, const fs::path& from, const fs::path& to, std::string content) {
  Change change{kind, relative(from), to.empty() ? fs::path() : relative(to), std::move(content), {}};
  // As a sync names them: the folder's path with every link resolved.
  change.unsynced.insert(fs::weakly_canonical(from.parent_path()));
  // A move waits for both folders and lasts only once each has been synced.
  if (!to.empty()) change.unsynced.insert(fs::weakly_canonical(to.parent_path()));
  changes_.push_back(std::move(change));
}

int Power_cut_calls::create(const fs::path& path, int flags, mode_t mode) {
  const int descriptor = File_calls::create(path, flags, mode);
  // The stash is a hard link to the new file's inode, so what is written through the descriptor
  // afterwards is visible in it.
  if (descriptor >= 0 && !checking_ && below_root(path)) note(Kind::create, path, {}, stash(path));
  return descriptor;
}

int Power_cut_calls::rename(const fs::path& from, const fs::path& to) {
  // Calls made while checking, or wholly outside root, pass through unrecorded.
  if (checking_ || (!below_root(from) && !below_root(to))) return File_calls::rename(from, to);
  // Stashed before the move, while the source name still exists.
  const std::string content = stash(from);
  const int result = File_calls::rename(from, to);
  if (result != 0) return result;
  // A move into root from outside counts as making the file there; one out of root counts as
  // removing it.
  if (below_root(from) && below_root(to))
    note(Kind::rename, from, to, content);
  else if (below_root(to))
    note(Kind::create, to, {}, content);
  else
    note(Kind::remove, from, {}, {});
  return result;
}

int Power_cut_calls::rename_without_replacing(const fs::path& from, const fs::path& to) {
  if (checking_ || (!below_root(from) && !below_root(to))) return File_calls::rename_without_replacing(from, to);
  const std::string content = stash(from);
  const int result = File_calls::rename_without_replacing(from, to);
  if (result == 0) note(Kind::rename, from, to, content);
  return result;
}

int Power_cut_calls::remove(const fs::path& path, bool folder) {
  const int result = File_calls::remove(path, folder);
  if (result == 0 && !checking_ && below_root(path)) note(Kind::remove, path, {}, {});
  return result;
}

int Power_cut_calls::make_folder(const fs::path& path, mode_t mode) {
  const int result = File_calls::make_folder(path, mode);
  if (result == 0 && !checking_ && below_root(path)) note(Kind::make_folder, path, {}, {});
  return result;
}

// Not made: nothing is really cut here, and a sync only marks what lasts from now on.
int Power_cut_calls::sync(int descriptor) {
  if (checking_) return 0;
  // The cut comes before this sync is applied, so the states tried are those in which it had not
  // yet reached the disk.
  power_cut();
  // /proc/self/fd gives the folder's path with links resolved, matching the weakly_canonical paths
  // note stored; syncs of files leave every change waiting.
  char target[PATH_MAX] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode) &&
      ::readlink(link.c_str(), target, sizeof target - 1) > 0) {
    const fs::path folder = fs::path(target).lexically_normal();
    for (Change& change : changes_) change.unsynced.erase(folder);
  }
  return 0;
}

void Power_cut_calls::finish() { power_cut(); }

void Power_cut_calls::power_cut() {
  std::vector<std::size_t> unsynced;
  for (std::size_t i = 0; i < changes_.size(); ++i)
    if (!changes_[i].unsynced.empty()) unsynced.push_back(i);
  for (const std::vector<bool>& choice : choices_for(unsynced.size(), random_)) {
    // Synced changes are always kept; choice[i] decides the i-th unsynced one.
    std::vector<bool> kept(changes_.size(), true);
    for (std::size_t i = 0; i < unsynced.size(); ++i) kept[unsynced[i]] = choice[i];
    check_state(state(kept));
  }
}

Power_cut_calls::Tree Power_cut_calls::state(const std::vector<bool>& kept) const {
  Tree tree = initial_;
  // A name appears only where its parent folder is in the tree, so a file made in a folder whose
  // making was lost is lost too; root's direct children always have their folder.
  const auto has_folder = [&](const fs::path& path) {
    const fs::path parent = path.parent_path();
    if (parent.empty()) return true;
    const auto found = tree.find(parent);
    return found != tree.end() && found->second.folder;
  };
  // Removing a path takes everything below it as well.
  const auto erase_within = [&](const fs::path& path) {
    for (auto entry = tree.begin(); entry != tree.end();)
      entry = is_within(entry->first, path) ? tree.erase(entry) : std::next(entry);
  };
  for (std::size_t i = 0; i < changes_.size(); ++i) {
    if (!kept[i]) continue;
    const Change& change = changes_[i];
    switch (change.kind) {
      case Kind::create:
        // An existing name is not overwritten by a create.
        if (has_folder(change.from) && !tree.contains(change.from)) tree[change.from] = Entry{false, change.content};
        break;
      case Kind::make_folder:
        if (has_folder(change.from) && !tree.contains(change.from)) tree[change.from] = Entry{true, {}};
        break;
      case Kind::remove:
        erase_within(change.from);
        break;
      case Kind::rename: {
        // A move into a missing folder or into its own subtree is dropped.
        if (!has_folder(change.to) || is_within(change.to, change.from)) break;
        std::vector<std::pair<fs::path, Entry>> moved;
        for (const auto& [path, entry] : tree)
          if (is_within(path, change.from)) moved.emplace_back(path.lexically_relative(change.from), entry);
        // A file whose making was lost with an unsynced folder still has the name it was moved
        // to, when the move lasted.
        if (moved.empty() && !change.content.empty()) moved.emplace_back(".", Entry{false, change.content});
        if (moved.empty()) break;
        // The target is replaced whole, then the source removed. Moving "a" holding "a/x" to "b"
        // collects "." and "x", placed as "b" and "b/x".
        erase_within(change.to);
        erase_within(change.from);
        for (const auto& [path, entry] : moved) tree[path == "." ? change.to : change.to / path] = entry;
        break;
      }
    }
  }
  return tree;
}

void Power_cut_calls::check_state(const Tree& tree) {
  // Each path with "/" for a folder or "=" and its stash name for a file, in map order, so trees
  // with the same names and contents give one signature.
  std::string signature;
  for (const auto& [path, entry] : tree)
    signature += path.string() + (entry.folder ? "/" : "=" + entry.content) + "\n";
  if (!seen_.insert(signature).second) return;
  write_and_check(tree, check_);
}

void Power_cut_calls::check_synced_state(const std::function<void(const fs::path&)>& check) {
  std::vector<bool> kept(changes_.size());
  for (std::size_t i = 0; i < changes_.size(); ++i) kept[i] = changes_[i].unsynced.empty();
  write_and_check(state(kept), check);
}

void Power_cut_calls::write_and_check(const Tree& tree, const std::function<void(const fs::path&)>& check) {
  const fs::path folder = work_ / ("tilstand" + std::to_string(++states_written_));
  fs::create_directories(folder);
  // Map order puts each folder before what it holds, so a file's folder already exists when it is
  // copied.
  for (const auto& [path, entry] : tree) {
    if (entry.folder)
      fs::create_directories(folder / path);
    else
      fs::copy_file(work_ / "stash" / entry.content, folder / path);
  }
  // As a new start of the program would, the check opens the folder with no change open: it
  // runs on a thread of its own, as the change replayed here has one open on this one.
  checking_ = true;
  // An exception of the check is carried off its thread and rethrown once the real calls are
  // removed and checking_ is cleared.
  std::exception_ptr error;
  {
    const platform::Scoped_file_calls real(real_calls_);
    std::thread([&] {
      try {
        check(folder);
      } catch (...) {
        error = std::current_exception();
      }
    }).join();
  }
  checking_ = false;
  // A failing state's folder is left in place, as the rethrow comes before its removal.
  if (error) std::rethrow_exception(error);
  fs::remove_all(folder);
}

}  // namespace valnor::testing
