#pragma once
// Folder trees to archive, a view of a tree to compare, and GNU tar run beside our own code.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

extern char** environ;

namespace valnor::tar_fixtures {

namespace fs = std::filesystem;

template <class Action>
void expect_runtime_error(Action action, const std::string& text) {
  try {
    action();
    ADD_FAILURE() << "nothing thrown, expected: " << text;
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), text);
  }
}

// Bytes that tell one block from the next, so a member shifted by a block shows.
inline std::string pattern(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + static_cast<char>(i * 31 % 97));
  return bytes;
}

// Sizes around the 512-byte block and the writer's 256 KiB buffer, nested folders, an empty
// folder and a Danish name.
inline void make_book_tree(const fs::path& folder) {
  fs::create_directories(folder / "bilag" / "2024" / "marts");
  fs::create_directories(folder / "tom mappe");
  testing::write_file(folder / "tom.txt", "");
  testing::write_file(folder / "en.txt", "x");
  testing::write_file(folder / "blok.bin", pattern(512, 'a'));
  testing::write_file(folder / "blok_og_en.bin", pattern(513, 'b'));
  testing::write_file(folder / "stor.bin", pattern(262145, 'c'));
  testing::write_file(folder / "bilag" / "æøå.pdf", "%PDF-1.4\n% kvittering\n");
  testing::write_file(folder / "bilag" / "2024" / "marts" / "husleje.pdf", pattern(1500, 'd'));
}

// Every entry below the folder: a folder as "name/" with no content, a file with its bytes,
// a link as "name@" with its target.
inline std::map<std::string, std::string> tree_of(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    if (entry.is_symlink())
      tree[name + "@"] = fs::read_symlink(entry.path()).string();
    else if (entry.is_directory())
      tree[name + "/"] = "";
    else
      tree[name] = testing::read_file(entry.path());
  }
  return tree;
}

// Runs a program from PATH without a shell, its standard output and error into `output`;
// gives its exit status.
inline int run_program(const std::vector<std::string>& arguments, const fs::path& output) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) throw std::runtime_error("could not start " + arguments[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The preamble as the format describes it, built independently of the writer.
inline std::string expected_preamble(const std::string& header_text) {
  std::string text = "128\n" + header_text + "\n" + "Remove first 128 bytes to get a standard tar file\n";
  text += std::string(127 - text.size(), ' ');
  return text + "\n";
}

inline const std::string backup_header_text = "talbak - Talvero sikkerhedskopi";

}  // namespace valnor::tar_fixtures
