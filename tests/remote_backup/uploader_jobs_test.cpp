/*
 * Checks how Uploader builds, queues, cleans and picks upload jobs in the job folders "t", "q",
 * "w", "d" and "dd" of a real upload area. A job is built in "t" under a lock file and moved into
 * "q" whole, with its metadata "m" and backup "f"; a book whose job already waits in "q" or "d" is
 * skipped, and a move that would replace another job fails without leaving anything behind. At
 * start, every book that needs a copy is queued and each failure is told once. Jobs are picked by
 * name with left-over jobs in "w" first, and an unreadable job is removed and told once so that
 * the jobs behind it go on.
 */
#include "remote_backup/uploader.h"

#include <gtest/gtest.h>

#include <regex>

#include "support/log_capture.h"
#include "remote_backup/upload_area.h"
#include "support/expect_error.h"
#include "talvero_engine/backup_test_support.h"
#include "talvero_engine/data_folder_test_support.h"

namespace valnor::testing {
namespace {

using std::filesystem::path;

// The upload name a book's job gets now.
path upload_name_of_book(const std::filesystem::path& book_folder) {
  // Derived from the current master data, so it must be called before the book is saved again.
  return upload_name_of(read_book_metadata(book_folder / "stamdata.csv"));
}

TEST(uploader_jobs_test, makes_the_job_folders_where_missing_and_never_owner) {
  Upload_area area;
  // A file put into "q" beforehand shows that making the folders keeps what is already there.
  write_file(area / "q" / "kept", "x");
  area.uploader.create_folders();
  // names_in(".") lists the top of the upload area, which holds only the five job folders.
  EXPECT_EQ(area.names_in("."), (std::set<std::string>{"d", "dd", "q", "t", "w"}));
  EXPECT_EQ(area.names_in("q"), std::set<std::string>{"kept"});
}

TEST(uploader_jobs_test, a_folder_that_cannot_be_made_stops_the_making_of_the_rest) {
  Book_environment books;
  const path up = books.user_files.get_upload_folder();
  std::filesystem::create_directory(up);
  // A file in the place of "w" makes create_directory fail for it.
  write_file(up / "w", "a file in the folder's place");
  Uploader uploader(&books.user_files, "Talvero-test", "bogholder@example.dk");
  try {
    uploader.create_folders();
    ADD_FAILURE() << "nothing was thrown";
  } catch (const std::filesystem::filesystem_error& error) {
    EXPECT_EQ(error.path1(), up / "w");
    EXPECT_NE(std::string(error.what()).find("create_directory"), std::string::npos) << error.what();
  }
  // "q" was made before the failure and "d" was not, so the folders are made in turn and the first
  // failure stops the rest.
  EXPECT_TRUE(std::filesystem::is_directory(up / "q"));
  EXPECT_FALSE(std::filesystem::exists(up / "d"));
}

TEST(uploader_jobs_test, a_changed_book_becomes_a_complete_job_in_the_queue) {
  Upload_area area;
  area.books.new_book("Tømrer Hansen ApS");
  const path name = upload_name_of_book(area.books.folder());
  {
    const Book book = area.books.open("Tømrer Hansen ApS");
    area.uploader.add(book);
  }
  EXPECT_EQ(area.names_in("q"), std::set<std::string>{name});
  // The job was built in "t" and moved into "q", and neither it nor its lock file is left behind.
  EXPECT_TRUE(area.names_in("t").empty()) << "neither the folder nor its lock file stays in t";

  const path job = area / "q" / name;
  const Book_metadata book = read_book_metadata(area.books.folder() / "stamdata.csv");
  const Book_metadata sent = read_job_metadata(job);
  // A job's name is the book's id and generation joined by "-".
  EXPECT_EQ(name, book.id() + "-" + book.generation_text());
  EXPECT_EQ(sent.id(), book.id());
  EXPECT_EQ(sent.get("generation"), book.generation_text());
  EXPECT_EQ(sent.book_name(), "Tømrer Hansen ApS");
  EXPECT_EQ(sent.get("bruger"), "bogholder@example.dk");
  // The backup file's name is a time stamp of eight digits, "T" and six digits, then " - ", the
  // book's name and ".talbak".
  static const std::regex file_name(R"(\d{8}T\d{6} - Tømrer Hansen ApS\.talbak)");
  EXPECT_TRUE(std::regex_match(sent.get("filnavn"), file_name)) << sent.get("filnavn");
  const Temporary_folder unpacked;
  // The archive unpacks to exactly the book's files.
  EXPECT_EQ(folder_contents(unpack_archive(job_backup_path(job), unpacked.path())),
            folder_contents(area.books.folder()));
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(job)) files.insert(entry.path().filename());
  EXPECT_EQ(files, (std::set<std::string>{"f", "m"}));
  // Queueing reads the book and changes none of its files.
  EXPECT_EQ(stored_metadata(area.books.folder(), "generation"), book.generation_text());
}

TEST(uploader_jobs_test, the_backup_file_name_keeps_only_safe_characters_and_100_bytes_of_the_name) {
  Upload_area area;
  std::string book_name = "Ærø/Å?*";
  for (int i = 0; i < 50; ++i) book_name += "æ";
  area.books.new_book(book_name);
  {
    const Book book = area.books.open(book_name);
    area.uploader.add(book);
  }
  const path job = area / "q" / upload_name_of_book(area.books.folder());
  const std::string file_name = read_job_metadata(job).get("filnavn");
  // "/", "?" and "*" go; "ÆrøÅ" is 7 bytes, so 46 two-byte letters make 99 bytes, and the
  // 47th would pass 100: the name is cut between whole letters.
  std::string kept = "ÆrøÅ";
  for (int i = 0; i < 46; ++i) kept += "æ";
  // The time stamp takes 15 bytes (8 digits, "T", 6 digits), so the name part starts at 15; the
  // assertion keeps substr from throwing on a short name.
  ASSERT_GT(file_name.size(), 15u);
  EXPECT_EQ(file_name.substr(15), " - " + kept + ".talbak");
}

TEST(uploader_jobs_test, a_book_whose_job_waits_in_q_or_d_is_not_queued_again) {
  struct Case {
    const char* folder;
    const char* logged;
  };
  const Case cases[] = {
      {"q", "Uploader::add: 'A' already queued for upload"},  // not yet sent
      {"d", "Uploader::add: 'A' already uploaded"},           // sent, not yet recorded
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.folder);
    Upload_area area;
    area.books.new_book("A");
    // A job made from the book's current master data, as a job of this generation waiting in that
    // folder would be.
    const path waiting = put_job(area / row.folder, read_book_metadata(area.books.folder() / "stamdata.csv"));
    const std::string waiting_m = read_file(job_metadata_path(waiting));
    Log_capture log;
    {
      const Book book = area.books.open("A");
      area.uploader.add(book);
    }
    EXPECT_NE(log.text().find(row.logged), std::string::npos) << log.text();
    // The waiting job's metadata is left as it was, byte for byte.
    EXPECT_EQ(read_file(job_metadata_path(waiting)), waiting_m);
    // Exactly one job across "q" and "d": no second one was queued.
    EXPECT_EQ(area.names_in("q").size() + area.names_in("d").size(), 1u);
    // Nothing was built in "t" for the skipped book either.
    EXPECT_TRUE(area.names_in("t").empty());
  }
}

// The check before the move cannot see a job that another running copy queues at the same
// moment; the move itself must then leave that job as it is.
TEST(uploader_jobs_test, a_job_already_in_the_queue_is_never_replaced_and_the_new_one_leaves_nothing) {
  Upload_area area;
  area.books.new_book("A");
  const path name = upload_name_of_book(area.books.folder());
  // A job of the same name put into "q" directly, as a second running copy would, which add's
  // check would have caught; enqueue is called so that only the move can meet it.
  std::filesystem::create_directory(area / "q" / name);
  write_file(area / "q" / name / "m", "queued by the other copy");
  Log_capture log;
  {
    const Book book = area.books.open("A");
    area.uploader.enqueue(book, name);
  }
  EXPECT_EQ(read_file(area / "q" / name / "m"), "queued by the other copy");
  EXPECT_TRUE(area.names_in("t").empty());
  // The failure names the job built in "t"; that job is removed, so "t" ends up empty.
  EXPECT_NE(log.text().find("Uploader failed to enqueue '" + (area / "t" / name).string() + "': "), std::string::npos)
      << log.text();
}

TEST(uploader_jobs_test, a_job_whose_metadata_cannot_be_written_never_reaches_the_queue) {
  Upload_area area;
  area.books.new_book("A");
  const path name = upload_name_of_book(area.books.folder());
  // A folder left in the place of "m" by a crashed run makes its write fail.
  const Obstacle obstacle(area / "t" / name / "m");
  const Book book = area.books.open("A");
  expect_error<platform::Durable_file::write_failed>(
      [&] { area.uploader.enqueue(book, name); },
      "Fejl ved skrivning af stamdata for fjernsikkerhedskopiering til filen \"" + (area / "t" / name / "m").string() +
          "\"\nDer står en mappe med samme navn.");
  EXPECT_TRUE(area.names_in("q").empty());
  // The half-built job stays in "t" with the folder in its way, but the lock file taken for
  // building it has been removed.
  EXPECT_EQ(area.names_in("t"), std::set<std::string>{name}) << "the lock file is gone";
}

TEST(uploader_jobs_test, at_start_every_book_that_needs_a_copy_is_queued_and_each_failure_is_told_once) {
  Upload_area area;
  for (const char* name : {"A beskadiget", "B aldrig kopieret", "C kopieret", "D i brug", "E aldrig kopieret"})
    area.books.new_book(name);
  // folder(n) is the n-th book made here, so this damages "A beskadiget" and the next line marks
  // "C kopieret" as already copied.
  write_file(area.books.folder(1) / "stamdata.csv", "ødelagt");
  // Storing the current generation as the remote-copy generation marks the book as already copied,
  // so it needs no job.
  set_stored_metadata(area.books.folder(3), "fjernkopi generation", stored_metadata(area.books.folder(3), "generation"));
  const path b_job = upload_name_of_book(area.books.folder(2));
  const path e_job = upload_name_of_book(area.books.folder(5));
  {
    // Holding the book open keeps "D i brug" in use for the whole pass, so it is skipped without a
    // message.
    const Book open_here = area.books.open("D i brug");
    area.uploader.add_books_requiring_upload();
  }
  EXPECT_EQ(area.names_in("q"), (std::set<std::string>{b_job, e_job}));
  EXPECT_TRUE(area.names_in("t").empty());
  const std::deque<std::string> messages = area.uploader.take_user_messages();
  // One message, for the damaged book; the book in use gives none.
  ASSERT_EQ(messages.size(), 1u) << "a book in use is no failure";
  // The message names the book and carries the reason from reading its master data; only its
  // beginning is checked.
  EXPECT_EQ(messages[0].rfind("Regnskabet 'A beskadiget' kan ikke fjernsikkerhedskopieres:\nFejl ved læsning af metadata fil ", 0), 0u)
      << messages[0];
  // The queued books were only read.
  EXPECT_TRUE(area.books.user_files.open_book("B aldrig kopieret").needs_remote_copy());
}

TEST(uploader_jobs_test, jobs_left_half_built_are_removed_and_those_being_built_elsewhere_stay) {
  Upload_area area;
  std::filesystem::create_directories(area / "t" / "orphan");
  write_file(area / "t" / "orphan" / "m", "half");
  std::filesystem::create_directories(area / "t" / "building");
  write_file(area / "t" / "building" / "m", "half");
  write_file(area / "t" / "stray", "a file");
  // A lock held by another process marks "building" as a job still being built, so it must stay.
  const Lock_held_elsewhere builder(area / "t" / "~building.lock");
  ASSERT_TRUE(builder.held());
  Log_capture log;
  area.uploader.clean_orphaned_jobs();
  // The orphan is removed, while the job being built, its lock file and a stray plain file stay.
  EXPECT_EQ(area.names_in("t"), (std::set<std::string>{"building", "stray", "~building.lock"}));
  EXPECT_EQ(read_file(area / "t" / "building" / "m"), "half");
  EXPECT_NE(log.text().find("Uploader cleaned orphaned dir 'orphan'"), std::string::npos) << log.text();
}

TEST(uploader_jobs_test, the_next_job_is_the_first_by_name_with_left_over_jobs_first) {
  Upload_area area;
  // With every folder empty, both lookups return an empty path.
  EXPECT_EQ(area.uploader.unfinished_job(), path());
  EXPECT_EQ(area.uploader.get_queue_job(), path());

  area.books.new_book("A");
  area.books.new_book("B");
  const Book_metadata a = read_book_metadata(area.books.folder(1) / "stamdata.csv");
  const Book_metadata b = read_book_metadata(area.books.folder(2) / "stamdata.csv");
  const Book_metadata first_by_id = a.id() < b.id() ? a : b;
  const Book_metadata second_by_id = a.id() < b.id() ? b : a;
  // Queued in the opposite order, and the older generation after the newer one.
  put_job(area / "q", next_generation(second_by_id));
  put_job(area / "q", next_generation(first_by_id));
  const path oldest = put_job(area / "q", first_by_id);
  // A plain file whose name sorts first shows that entries that are not jobs are passed over.
  write_file(area / "q" / "0-not-a-job", "a file");
  EXPECT_EQ(area.uploader.get_queue_job(), oldest);
  // get_queue_job only picks a job and does not take it out of "q".
  EXPECT_EQ(area.uploader.get_queue_job(), oldest) << "a job that is not sent keeps its place";

  const path left_over = put_job(area / "w", second_by_id);
  // A job left over in "w" is what unfinished_job returns.
  EXPECT_EQ(area.uploader.unfinished_job(), left_over);
}

// Such an entry can be sent or recorded never; left in place it would fail every pass.
TEST(uploader_jobs_test, an_unreadable_job_is_removed_and_told_once_and_the_jobs_behind_it_go_on) {
  struct Case {
    const char* folder;
    bool as_file;
  };
  const Case cases[] = {
      {"q", false},  // a queued job without "m"
      {"w", false},  // a left-over job without "m"
      {"w", true},   // a file where a left-over job would be
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.folder) + (row.as_file ? " file" : " folder"));
    Upload_area area;
    area.books.new_book("A");
    const Book_metadata a = read_book_metadata(area.books.folder() / "stamdata.csv");
    const path good = put_job(area / "q", next_generation(a));
    // The name "0-broken" sorts before the good job's name, so the broken entry is met first.
    const path broken = area / row.folder / "0-broken";
    if (row.as_file) {
      write_file(broken, "stray");
    } else {
      std::filesystem::create_directory(broken);
      // A backup file without "m", so the job cannot be read.
      write_file(job_backup_path(broken), "talbak");
    }
    // Looks for a left-over job first and then the queue, as the next job to send is chosen.
    const auto next_job = [&] {
      const path left_over = area.uploader.unfinished_job();
      return left_over.empty() ? area.uploader.get_queue_job() : left_over;
    };
    EXPECT_EQ(next_job(), good);
    // The first lookup removed the broken entry and went on to the good job.
    EXPECT_FALSE(std::filesystem::exists(broken));
    EXPECT_EQ(next_job(), good);
    const std::deque<std::string> messages = area.uploader.take_user_messages();
    // The second lookup met nothing broken, so there is only the one message from the first.
    ASSERT_EQ(messages.size(), 1u);
    const std::string reason =
        row.as_file ? "ikke en mappe" : "Kunne ikke åbne filen med stamdata for regnskabet";
    EXPECT_EQ(messages[0], "Et job til fjernsikkerhedskopiering kunne ikke bruges og er fjernet:\n\"0-broken\": " +
                               reason + "\nRegnskabet fjernsikkerhedskopieres igen, næste gang Talvero startes");
  }
}

}  // namespace
}  // namespace valnor::testing
