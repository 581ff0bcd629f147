#include "platform/durable_change.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/durable_file.h"
#include "support/abandoned_temporaries.h"
#include "support/expect_error.h"
#include "support/file_faults.h"
#include "support/temporary_folder.h"

namespace valnor::platform {
namespace {

namespace fs = std::filesystem;
using valnor::testing::Faulty_file_calls;
using valnor::testing::read_file;
using valnor::testing::Temporary_folder;
using valnor::testing::write_file;

const std::string record_name = ".ændring";

// Every file below the folder with its content, and every folder with "/".
std::map<std::string, std::string> tree_of(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    if (entry.is_directory())
      tree[name + "/"] = "";
    else
      tree[name] = read_file(entry.path());
  }
  return tree;
}

// The real calls, noting the folder or file of each sync, and each sync ("sync <path>") and
// rename ("rename <target>") in the order they are made.
class Recorded_syncs : public File_calls {
public:
  int sync(int descriptor) override {
    char target[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    if (::readlink(link.c_str(), target, sizeof target - 1) > 0) {
      synced.push_back(target);
      calls.push_back("sync " + std::string(target));
    }
    return File_calls::sync(descriptor);
  }
  int rename(const fs::path& from, const fs::path& to) override {
    calls.push_back("rename " + to.string());
    return File_calls::rename(from, to);
  }
  std::vector<fs::path> synced;
  std::vector<std::string> calls;
};

// A folder whose book "1" is to be replaced by the one waiting in "arbejde/nye/1", with
// "arbejde/gamle" to set the old one aside in.
void lay_out_a_replacement(const Temporary_folder& folder) {
  fs::create_directories(folder / "1");
  write_file(folder / "1" / "bog", "gammel");
  fs::create_directories(folder / "arbejde" / "gamle");
  fs::create_directories(folder / "arbejde" / "nye" / "1");
  write_file(folder / "arbejde" / "nye" / "1" / "bog", "ny");
}

TEST(durable_change_test, staged_files_removals_and_moves_go_in_place_together_on_commit) {
  const Temporary_folder folder;
  write_file(folder / "a.csv", "gammel a");
  write_file(folder / "b.csv", "b");
  fs::create_directory(folder / "ud");
  write_file(folder / "ud" / "c.pdf", "c");
  {
    Durable_change change(folder.path(), record_name);
    write_file_durably(folder / "a.csv", "ny a");
    remove_file(folder / "b.csv");
    change.rename(folder / "ud" / "c.pdf", folder / "c.pdf");
    // Nothing shows before the commit.
    EXPECT_EQ(read_file(folder / "a.csv"), "gammel a");
    EXPECT_TRUE(fs::exists(folder / "b.csv"));
    EXPECT_FALSE(change.commit());
  }
  EXPECT_EQ(tree_of(folder.path()),
            (std::map<std::string, std::string>{{"a.csv", "ny a"}, {"c.pdf", "c"}, {"ud/", ""}}));
}

TEST(durable_change_test, a_change_that_is_not_committed_leaves_everything_as_it_was) {
  const Temporary_folder folder;
  write_file(folder / "a.csv", "gammel a");
  const auto before = tree_of(folder.path());
  {
    Durable_change change(folder.path(), record_name);
    write_file_durably(folder / "a.csv", "ny a");
    write_file_durably(folder / "ny.csv", "ny");
    remove_file(folder / "a.csv");
  }
  EXPECT_EQ(tree_of(folder.path()), before);
  // Once it is closed, files are written and removed at once again.
  write_file_durably(folder / "a.csv", "anden a");
  EXPECT_EQ(read_file(folder / "a.csv"), "anden a");
}

TEST(durable_change_test, a_record_that_cannot_be_written_changes_nothing) {
  const Temporary_folder folder;
  write_file(folder / "a.csv", "gammel a");
  const auto before = tree_of(folder.path());
  Faulty_file_calls calls([&](const fs::path& to) { return to == folder / record_name; });
  const Scoped_file_calls in_place(calls);
  Durable_change change(folder.path(), record_name);
  write_file_durably(folder / "a.csv", "ny a");
  valnor::testing::expect_error<Durable_file::write_failed>(
      [&] { static_cast<void>(change.commit()); },
      "Fejl ved skrivning af filen \"" + (folder / record_name).string() +
          "\"\nDrevet meldte en læse- eller skrivefejl.");
  EXPECT_EQ(tree_of(folder.path()), before);
}

// A change whose record stands is finished by the next one to use the folder, however far
// its steps got. Here the books of a folder are replaced: the old one moves aside, the new
// one into its place, and the place aside goes. Finishing must not take the new book for the
// old one that stood there when the record was written.
TEST(durable_change_test, a_change_cut_off_after_any_step_is_finished_from_its_record) {
  for (int done = 0; done <= 3; ++done) {
    SCOPED_TRACE(std::to_string(done) + " steps done");
    const Temporary_folder folder;
    lay_out_a_replacement(folder);
    {
      // The first step fails, so the record stands with no step done.
      Faulty_file_calls calls([&](const fs::path& to) { return to == folder / "arbejde" / "gamle" / "1"; });
      const Scoped_file_calls in_place(calls);
      Durable_change change(folder.path(), record_name);
      change.rename(folder / "1", folder / "arbejde" / "gamle" / "1");
      change.rename(folder / "arbejde" / "nye" / "1", folder / "1");
      change.remove(folder / "arbejde");
      // Made, though not in place: no failure, and the rest is named for the log, with the
      // place it stopped at and why, for the user.
      const std::optional<File_system_error> left = change.commit();
      ASSERT_TRUE(left);
      const std::string text = left->what();
      EXPECT_TRUE(text.starts_with("Ændringen i mappen \"" + folder.path().string() +
                                   "\" er gemt, men kunne ikke gøres færdig: "))
          << text;
      EXPECT_TRUE(text.ends_with("\nDen gøres færdig, næste gang mappen tages i brug")) << text;
      EXPECT_EQ(left->path(), folder / "arbejde" / "gamle" / "1");
      EXPECT_EQ(left->code(), std::errc::io_error);
    }
    ASSERT_TRUE(fs::exists(folder / record_name));
    if (done >= 1) fs::rename(folder / "1", folder / "arbejde" / "gamle" / "1");
    if (done >= 2) fs::rename(folder / "arbejde" / "nye" / "1", folder / "1");
    if (done >= 3) fs::remove_all(folder / "arbejde");

    finish_unfinished_change(folder.path(), record_name);
    EXPECT_EQ(tree_of(folder.path()), (std::map<std::string, std::string>{{"1/", ""}, {"1/bog", "ny"}}));
    finish_unfinished_change(folder.path(), record_name);  // nothing left to do
    EXPECT_EQ(tree_of(folder.path()), (std::map<std::string, std::string>{{"1/", ""}, {"1/bog", "ny"}}));
  }
}

// A power cut keeps any of the changes of folders not yet synced, so the steps of a change
// reach the disk in any order: each is finished by itself, and none is taken as done because
// a later one is. Here a posting's voucher file moves into the journal's folder, its daybook
// copy goes and the journal is replaced; every subset of them done by hand is finished whole.
TEST(durable_change_test, steps_that_reached_the_disk_in_any_order_are_each_finished) {
  for (unsigned done = 0; done < 8; ++done) {
    SCOPED_TRACE("steps done: " + std::to_string(done));
    const Temporary_folder folder;
    fs::create_directories(folder / "bilag");
    fs::create_directories(folder / "kladdebilag");
    write_file(folder / "kladdebilag" / "x.pdf", "x");
    write_file(folder / "posteringer.csv", "gammel");
    {
      // The first step fails, so the record stands with no step done.
      Faulty_file_calls calls([&](const fs::path& to) { return to == folder / "bilag" / "x.pdf"; });
      const Scoped_file_calls in_place(calls);
      Durable_change change(folder.path(), record_name);
      write_file_durably(folder / "bilag" / "x.pdf", "x");
      remove_file(folder / "kladdebilag" / "x.pdf");
      write_file_durably(folder / "posteringer.csv", "ny");
      EXPECT_TRUE(change.commit());
    }
    // The steps as the record names them, done by hand in the chosen subset.
    std::vector<std::vector<std::string>> steps;
    std::istringstream record(read_file(folder / record_name));
    for (std::string line; std::getline(record, line);) {
      std::vector<std::string> fields;
      std::istringstream parts(line);
      for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
      if (fields[0] == "R" || fields[0] == "D") steps.push_back(fields);
    }
    ASSERT_EQ(steps.size(), 3u);
    for (unsigned step = 0; step < 3; ++step) {
      if ((done & (1U << step)) == 0) continue;
      if (steps[step][0] == "R")
        fs::rename(folder / steps[step][1], folder / steps[step][2]);
      else
        fs::remove(folder / steps[step][1]);
    }

    finish_unfinished_change(folder.path(), record_name);
    EXPECT_EQ(tree_of(folder.path()), (std::map<std::string, std::string>{
                                          {"bilag/", ""}, {"bilag/x.pdf", "x"}, {"kladdebilag/", ""}, {"posteringer.csv", "ny"}}));
  }
}

// A step into a place an earlier step emptied is made only once the earlier one lasts: were
// the later one to reach the disk alone, the place's old content would be lost.
TEST(durable_change_test, a_step_waits_until_the_step_it_depends_on_lasts) {
  const Temporary_folder folder;
  lay_out_a_replacement(folder);
  Recorded_syncs calls;
  {
    const Scoped_file_calls in_place(calls);
    Durable_change change(folder.path(), record_name);
    change.rename(folder / "1", folder / "arbejde" / "gamle" / "1");
    change.rename(folder / "arbejde" / "nye" / "1", folder / "1");
    EXPECT_FALSE(change.commit());
  }
  const auto at = [&](const std::string& call) {
    return std::find(calls.calls.begin(), calls.calls.end(), call) - calls.calls.begin();
  };
  const auto moved_aside = at("rename " + (folder / "arbejde" / "gamle" / "1").string());
  const auto moved_in = at("rename " + (folder / "1").string());
  ASSERT_LT(moved_aside, moved_in);
  for (const fs::path& synced : {folder.path(), folder / "arbejde" / "gamle"}) {
    const auto sync = std::find(calls.calls.begin() + moved_aside, calls.calls.end(), "sync " + synced.string());
    EXPECT_LT(sync - calls.calls.begin(), moved_in) << synced;
  }
  EXPECT_EQ(read_file(folder / "1" / "bog"), "ny");
}

// What the file system refuses reaches the user as a Danish sentence naming the file or
// folder, with the system's reason in Danish below it.
TEST(durable_change_test, file_system_failures_are_told_in_danish) {
  const Temporary_folder folder;
  const std::string reason = "\nDrevet meldte en læse- eller skrivefejl.";
  struct Case {
    const char* what;
    long failing_call;
    std::function<void()> action;
    std::string expected;
  };
  const Case cases[] = {
      {"a folder made", 1, [&] { make_folder_durably(folder / "ny"); },
       "Mappen \"" + (folder / "ny").string() + "\" kunne ikke oprettes" + reason},
      {"the sync after a folder made", 2, [&] { make_folder_durably(folder / "ny2"); },
       "Mappen \"" + folder.path().string() + "\" kunne ikke skrives til disken" + reason},
      {"a mark made", 1, [&] { create_empty_file_durably(folder / "mærke"); },
       "Filen \"" + (folder / "mærke").string() + "\" kunne ikke oprettes" + reason},
      {"the sync after a mark made", 2, [&] { create_empty_file_durably(folder / "mærke2"); },
       "Mappen \"" + folder.path().string() + "\" kunne ikke skrives til disken" + reason},
      {"a file removed", 1, [&] { write_file(folder / "væk", ""), remove_tree(folder / "væk"); },
       "Filen \"" + (folder / "væk").string() + "\" kunne ikke slettes" + reason},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Faulty_file_calls calls(c.failing_call);
    const Scoped_file_calls in_place(calls);
    valnor::testing::expect_error<File_system_error>(c.action, c.expected);
  }
}

// Another running copy may be writing beside a backup, on this computer or on another that
// shares the folder: only the leftovers of writers known to have ended go. The process number of
// another computer, even one of this host name ("debian" on many), of another boot or another
// process-number namespace (a container's), or in the names of earlier versions, which told no
// computer or only its host name, says nothing here; such a leftover goes only once it has not
// changed for a day.
TEST(durable_change_test, only_temporary_files_whose_writer_has_ended_go) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const std::string here = this_computer_mark();
  const std::string elsewhere = here == "0123456789abcdef" ? "fedcba9876543210" : "0123456789abcdef";
  // No boot has an id of zeros, and no namespace the number 1.
  Running_system another_boot = this_running_system();
  another_boot.boot_id = "00000000-0000-0000-0000-000000000000";
  Running_system another_namespace = this_running_system();
  another_namespace.process_number_namespace = "pid:[1]";
  const std::string this_host_only = temporary_file_mark(host_name());
  struct Case {
    const char* what;
    std::string name;
    bool untouched_for_two_days;
    bool goes;
  };
  const Case cases[] = {
      {"this computer, ended", temporary_file_name({"A.talbak", ended, here}, 0), false, true},
      {"this computer, running", temporary_file_name({"A.talbak", ::getpid(), here}, 0), false, false},
      {"another computer, fresh", temporary_file_name({"A.talbak", ended, elsewhere}, 0), false, false},
      {"another computer, two days old", temporary_file_name({"A.talbak", ended, elsewhere}, 1), true, true},
      {"this host name, another boot, fresh",
       temporary_file_name({"A.talbak", ended, running_system_mark(another_boot)}, 0), false, false},
      {"this host name, another boot, two days old",
       temporary_file_name({"A.talbak", ended, running_system_mark(another_boot)}, 1), true, true},
      {"this host and boot, another namespace, fresh",
       temporary_file_name({"A.talbak", ended, running_system_mark(another_namespace)}, 0), false, false},
      {"an earlier version's host name mark, fresh", temporary_file_name({"A.talbak", ended, this_host_only}, 0),
       false, false},
      {"an earlier version's host name mark, two days old",
       temporary_file_name({"A.talbak", ended, this_host_only}, 1), true, true},
      {"an earlier version, fresh", ".A.talbak." + std::to_string(ended) + "-0.tmp", false, false},
      {"an earlier version, two days old", ".A.talbak." + std::to_string(ended) + "-1.tmp", true, true},
      {"another kind", temporary_file_name({"noter.txt", ended, here}, 0), true, false},
      {"no temporary file", "A.talbak", true, false},
  };
  const Temporary_folder folder;
  std::set<std::string> kept;
  for (const Case& c : cases) {
    write_file(folder / c.name, "");
    if (c.untouched_for_two_days)
      fs::last_write_time(folder / c.name, fs::file_time_type::clock::now() - std::chrono::hours(48));
    if (!c.goes) kept.insert(c.name);
  }
  discard_abandoned_temporary_files(folder.path(),
                                    [](const std::string& target) { return target.ends_with(".talbak"); });
  std::set<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) left.insert(entry.path().filename());
  EXPECT_EQ(left, kept);
}

// What a temporary file's name tells, in this version's names and in those of earlier ones.
TEST(durable_change_test, a_temporary_files_name_tells_its_target_process_and_computer) {
  const std::optional<Temporary_file_name> now = read_temporary_file_name(
      temporary_file_name({"Butik 2024.talbak", 4711, this_computer_mark()}, 3));
  ASSERT_TRUE(now);
  EXPECT_EQ(now->target, "Butik 2024.talbak");
  EXPECT_EQ(now->process, 4711);
  EXPECT_EQ(now->computer, this_computer_mark());
  EXPECT_EQ(this_computer_mark().size(), 16u);
  EXPECT_EQ(this_computer_mark(), running_system_mark(this_running_system()));

  const std::optional<Temporary_file_name> earlier = read_temporary_file_name(".Butik 2024.talbak.4711-3.tmp");
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->target, "Butik 2024.talbak");
  EXPECT_EQ(earlier->process, 4711);
  EXPECT_EQ(earlier->computer, "");

  for (const char* other : {".a.1-2-3-4.tmp", ".a.1-2-ABCDEF.tmp", ".a.1-2-.tmp", ".a.1-2-0123456789abcdef0.tmp"})
    EXPECT_FALSE(read_temporary_file_name(other)) << other;
}

// In a folder the user chose, a write takes away what earlier writes of files of its kind left
// when their process ended, and nothing else.
TEST(durable_change_test, a_write_into_a_users_folder_takes_only_abandoned_temporaries_of_its_kind) {
  for (const char* target : {"rapport.pdf", "efterposteringer.csv", "Butik.talbak"}) {
    SCOPED_TRACE(target);
    const Temporary_folder folder;
    const valnor::testing::Abandoned_temporaries leftovers(folder.path(), target);
    discard_abandoned_temporary_files_like(folder / target);
    EXPECT_EQ(leftovers.names_besides({}), leftovers.kept());
  }
  // A name without an extension tells no kind.
  const Temporary_folder folder;
  const valnor::testing::Abandoned_temporaries leftovers(folder.path(), "indberetning.csv");
  const std::set<std::string> before = leftovers.names_besides({});
  discard_abandoned_temporary_files_like(folder / "indberetning");
  EXPECT_EQ(leftovers.names_besides({}), before);
}

TEST(durable_change_test, a_record_that_is_not_whole_is_removed_and_nothing_is_done) {
  const Temporary_folder folder;
  write_file(folder / "a.csv", "a");
  for (const std::string record : {"talvero-ændring\t1\nD\ta.csv\n",       // no end
                                   "talvero-ændring\t1\nD\ta.csv\nslut\t2\n",  // wrong count
                                   "talvero-ændring\t1\nD\t../a.csv\nslut\t1\n",  // outside the folder
                                   "noget andet\n"}) {
    SCOPED_TRACE(record);
    write_file(folder / record_name, record);
    finish_unfinished_change(folder.path(), record_name);
    EXPECT_EQ(tree_of(folder.path()), (std::map<std::string, std::string>{{"a.csv", "a"}}));
  }
}

// A record is read whole however many blocks it takes, up to 16 MiB; a larger one was not
// written by a change, and none of its steps is done.
TEST(durable_change_test, a_record_is_read_whole_up_to_its_limit) {
  const auto record_of = [](std::size_t steps) {
    std::string record = "talvero-ændring\t1\n";
    for (std::size_t step = 0; step < steps; ++step) record += "D\ta.csv\n";
    return record + "slut\t" + std::to_string(steps) + "\n";
  };
  const Temporary_folder folder;
  write_file(folder / "a.csv", "a");
  write_file(folder / record_name, record_of(16 * 1024 * 1024 / 8));
  finish_unfinished_change(folder.path(), record_name);
  EXPECT_EQ(tree_of(folder.path()), (std::map<std::string, std::string>{{"a.csv", "a"}}));

  write_file(folder / record_name, record_of(2000));
  finish_unfinished_change(folder.path(), record_name);
  EXPECT_EQ(tree_of(folder.path()), (std::map<std::string, std::string>{}));
}

// A name made, moved or removed lasts only once the folder holding it is synced, and a later
// step must not depend on it before.
TEST(durable_change_test, folders_are_synced_before_anything_depends_on_their_names) {
  const Temporary_folder folder;
  Recorded_syncs syncs;
  const Scoped_file_calls in_place(syncs);

  make_folder_durably(folder / "bilag");
  EXPECT_EQ(syncs.synced, std::vector<fs::path>{folder.path()});

  fs::create_directories(folder / "a");
  fs::create_directories(folder / "b");
  write_file(folder / "a" / "fil", "x");
  syncs.synced.clear();
  {
    Durable_change change(folder.path(), record_name);
    change.rename(folder / "a" / "fil", folder / "b" / "fil");
    EXPECT_FALSE(change.commit());
  }
  // The record's own file and folder, then both folders of the move, then the folder once
  // the record is gone.
  const std::set<fs::path> synced(syncs.synced.begin(), syncs.synced.end());
  EXPECT_TRUE(synced.contains(folder / "a"));
  EXPECT_TRUE(synced.contains(folder / "b"));
  ASSERT_FALSE(syncs.synced.empty());
  EXPECT_EQ(syncs.synced.back(), folder.path());
}

TEST(durable_change_test, leftover_temporary_files_are_told_apart_from_everything_else) {
  const Temporary_folder folder;
  for (const char* name : {".kontoplan.csv.123-4.tmp", ".bilag 0001-1 a.pdf.9-0.tmp"}) write_file(folder / name, "");
  for (const char* name : {"kontoplan.csv", ".tmp", ".a.tmp", ".a.1.tmp", ".a.x-1.tmp", "a.1-2.tmp"})
    write_file(folder / name, "");
  discard_temporary_files(folder.path());
  std::set<std::string> left;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"kontoplan.csv", ".tmp", ".a.tmp", ".a.1.tmp", ".a.x-1.tmp", "a.1-2.tmp"}));
}

}  // namespace
}  // namespace valnor::platform
