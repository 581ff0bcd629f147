#pragma once
// The file layer's calls replayed as a power cut would leave them: a name made, moved or
// removed in a folder lasts only once that folder is synced, and of the changes not yet synced
// any may last and any may be lost.

#include "platform/file_calls.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace valnor::testing {

// Made real and in place (Scoped_file_calls) while a change runs on the files below root, it
// notes every file and folder made, every move and every removal there, and every sync. At
// each sync, and once more at finish(), it builds the folders a power cut at that moment could
// leave: the changes already synced, and a choice of the others, in the order they were made
// (all of them when there are few, otherwise each one alone, each one left out, each first
// part, and some picked at random). Each such state, told apart from those already seen, is
// written as a copy of root into a folder of its own and handed to check, which runs with the
// real calls in place and on a thread of its own, where no change is open.
//
// File contents count as written: every writer syncs a file before it gives it a name that
// matters. A move persists or is lost whole; a move whose source a lost change never made is
// lost with it.
class Power_cut_calls : public platform::File_calls {
public:
  Power_cut_calls(std::filesystem::path root, std::filesystem::path work,
                  std::function<void(const std::filesystem::path& state)> check);
  ~Power_cut_calls() override;
  Power_cut_calls(const Power_cut_calls&) = delete;
  Power_cut_calls& operator=(const Power_cut_calls&) = delete;

  int create(const std::filesystem::path& path, int flags, mode_t mode) override;
  int sync(int descriptor) override;
  int rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int remove(const std::filesystem::path& path, bool folder) override;
  int make_folder(const std::filesystem::path& path, mode_t mode) override;

  // A power cut after the last call.
  void finish();
  // The state that only what was synced makes, written as above and handed to check whether
  // it was seen before or not: what a change reported as done must have made last.
  void check_synced_state(const std::function<void(const std::filesystem::path& state)>& check);
  // How many different states were checked.
  std::size_t states_checked() const { return seen_.size(); }

private:
  enum class Kind { create, rename, remove, make_folder };
  struct Change {
    Kind kind;
    std::filesystem::path from;  // relative to root
    std::filesystem::path to;
    std::string content;  // the stashed file of a made file or a moved one; empty for a folder
    std::set<std::filesystem::path> unsynced;  // folders whose sync it waits for
  };
  struct Entry {
    bool folder = false;
    std::string content;
  };
  using Tree = std::map<std::filesystem::path, Entry>;

  bool below_root(const std::filesystem::path& path) const;
  std::filesystem::path relative(const std::filesystem::path& path) const;
  std::string stash(const std::filesystem::path& path);
  void note(Kind kind, const std::filesystem::path& from, const std::filesystem::path& to, std::string content);
  void power_cut();
  Tree state(const std::vector<bool>& kept) const;
  void check_state(const Tree& tree);
  void write_and_check(const Tree& tree, const std::function<void(const std::filesystem::path&)>& check);

  std::filesystem::path root_;
  std::filesystem::path work_;
  std::function<void(const std::filesystem::path&)> check_;
  Tree initial_;
  std::vector<Change> changes_;
  std::map<std::string, std::string> stashed_by_inode_;
  std::set<std::string> seen_;
  std::mt19937 random_{27};
  platform::File_calls real_calls_;
  long stashed_ = 0;
  long states_written_ = 0;
  bool checking_ = false;
};

}  // namespace valnor::testing
