/*
 * Checks Uploader::process_done_folder over a real upload area, with jobs placed in "d" as a sent
 * job would be left there. A job whose book is unchanged stamps the book's master data with the
 * upload time and generation and is removed; a job that no longer matches its book is removed
 * without a stamp; a job whose book is in use waits in "dd". Entries that can never be recorded
 * are removed and reported to the user once, and a generation recorded in a run drops queued jobs
 * that are not newer.
 */
#include "remote_backup/uploader.h"

#include <gtest/gtest.h>

#include "support/log_capture.h"
#include "remote_backup/upload_area.h"

namespace valnor::testing {
namespace {

using std::filesystem::path;

TEST(uploader_done_folder_test, a_sent_job_of_an_unchanged_book_stamps_the_book_and_goes) {
  Upload_area area;
  area.books.new_book("A");
  // Read before processing, to check that the stamp records this generation and leaves the book's
  // own generation as it was.
  const std::string generation = stored_metadata(area.books.folder(), "generation");
  put_job(area / "d", sent_copy(area.books.folder(), "2024-06-01T12:30:00"));
  Log_capture log;
  area.uploader.process_done_folder();

  // The job leaves "d" and does not go to "dd", since the book was free.
  EXPECT_TRUE(area.names_in("d").empty());
  EXPECT_TRUE(area.names_in("dd").empty());
  // Read through the checksum: written as the program writes book files.
  const Book_metadata stored = read_book_metadata(area.books.folder() / "stamdata.csv");
  EXPECT_EQ(stored.get("Fjernkopieret"), "2024-06-01T12:30:00");
  EXPECT_EQ(stored.get("fjernkopi generation"), generation);
  EXPECT_EQ(stored.generation_text(), generation);
  EXPECT_FALSE(area.books.user_files.open_book("A").needs_remote_copy());
  // The log writes the generation as an integer, so std::stoi drops anything its text has beyond
  // the number, such as leading zeros.
  EXPECT_NE(log.text().find("Updated upload timestamp for A, gen " + std::to_string(std::stoi(generation))),
            std::string::npos)
      << log.text();
}

TEST(uploader_done_folder_test, a_job_that_no_longer_matches_its_book_goes_without_a_stamp) {
  struct Case {
    const char* description;
    const char* logged;
    // Changes the book, or the job, after the job was sent.
    void (*after_sending)(Book_environment&, Book_metadata&);
  };
  const Case cases[] = {
      {"the book was saved again", "Did not update upload timestamp for A: different generation",
       [](Book_environment& books, Book_metadata&) {
         // Rewriting the master data with the flag set gives the book a new generation, so the
         // job's generation no longer matches.
         write_book_metadata(books.folder() / "stamdata.csv", true, read_book_metadata(books.folder() / "stamdata.csv"));
       }},
      {"the book was deleted", "Did not update upload timestamp for A: book not found",
       [](Book_environment& books, Book_metadata&) { books.user_files.delete_book("A"); }},
      {"the book was replaced by another of its name", "Did not update upload timestamp for A: different dynamic id",
       [](Book_environment& books, Book_metadata&) {
         books.user_files.delete_book("A");
         // The new book of the same name gets another dynamic id than the one the job carries.
         books.new_book("A");
       }},
      {"the upload time is missing", "Failed to update upload timestamp: ",
       [](Book_environment&, Book_metadata& job) { job.erase("Fjernkopieret"); }},
      {"the upload time is not one", "timestamp string was '2024-13-01T12:30:00'",
       [](Book_environment&, Book_metadata& job) { job.set("Fjernkopieret", "2024-13-01T12:30:00"); }},
      {"the book's master data are damaged", "process_done_folder: book 'A': Fejl ved læsning af metadata fil",
       [](Book_environment& books, Book_metadata&) { write_file(books.folder() / "stamdata.csv", "ødelagt"); }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.description);
    Upload_area area;
    area.books.new_book("A");
    Book_metadata job = sent_copy(area.books.folder());
    row.after_sending(area.books, job);
    put_job(area / "d", job);
    // Checked after after_sending, because one case deletes the book.
    const bool book_is_there = area.books.user_files.book_exists("A");
    const path book_folder = book_is_there ? area.books.user_files.get_book_folder("A") : path();
    // Snapshot of every file in the book, to prove that a job without a stamp writes nothing into
    // it.
    const auto book_before = book_is_there ? folder_contents(book_folder) : std::map<std::string, std::string>();
    Log_capture log;
    area.uploader.process_done_folder();
    // Every kind of mismatch removes the job, and none sends it to "dd" to wait.
    EXPECT_TRUE(area.names_in("d").empty());
    EXPECT_TRUE(area.names_in("dd").empty());
    EXPECT_NE(log.text().find(row.logged), std::string::npos) << log.text();
    if (book_is_there) {
      EXPECT_EQ(folder_contents(book_folder), book_before);
    }
  }
}

TEST(uploader_done_folder_test, a_job_of_a_book_in_use_waits_in_dd_and_is_recorded_once_the_book_is_free) {
  Upload_area area;
  area.books.new_book("A");
  const path job = put_job(area / "d", sent_copy(area.books.folder()));
  {
    // Holding the Book keeps the book in use until the closing brace, which is what sends the job
    // to "dd".
    const Book open_in_main_window = area.books.open("A");
    area.uploader.process_done_folder();
  }
  EXPECT_TRUE(area.names_in("d").empty());
  EXPECT_EQ(area.names_in("dd"), std::set<std::string>{job.filename()});
  EXPECT_TRUE(area.books.user_files.open_book("A").needs_remote_copy());

  // Moving the job back into "d" stands for it being retried once the book is free; the next pass
  // then records it.
  std::filesystem::rename(area / "dd" / job.filename(), job);
  area.uploader.process_done_folder();
  EXPECT_FALSE(area.books.user_files.open_book("A").needs_remote_copy());
}

// The book was closed again unchanged while its first job waited in "dd", so the same job
// was queued and sent a second time.
TEST(uploader_done_folder_test, a_second_copy_of_a_job_waiting_in_dd_is_dropped_and_the_waiting_one_kept) {
  Upload_area area;
  area.books.new_book("A");
  // The waiting job and the new one come from the same metadata, so they have the same upload name
  // and differ only in their upload time.
  const path waiting = put_job(area / "dd", sent_copy(area.books.folder(), "2024-06-01T12:30:00"));
  put_job(area / "d", sent_copy(area.books.folder(), "2024-06-01T12:45:00"));
  {
    const Book open_in_main_window = area.books.open("A");
    area.uploader.process_done_folder();
  }
  EXPECT_TRUE(area.names_in("d").empty());
  // The job kept in "dd" still has the first upload time, so the second copy was dropped rather
  // than written over it.
  EXPECT_EQ(read_job_metadata(waiting).get("Fjernkopieret"), "2024-06-01T12:30:00");
}

TEST(uploader_done_folder_test, an_entry_that_cannot_be_recorded_is_removed_and_told_once_and_the_others_are_recorded) {
  Upload_area area;
  area.books.new_book("A");
  put_job(area / "d", sent_copy(area.books.folder()));
  // A plain file and a folder without "m" are two entries that can never be recorded.
  write_file(area / "d" / "stray", "a file");
  std::filesystem::create_directory(area / "d" / "no-m");
  area.uploader.process_done_folder();

  EXPECT_TRUE(area.names_in("d").empty());
  EXPECT_FALSE(area.books.user_files.open_book("A").needs_remote_copy());
  const std::deque<std::string> messages = area.uploader.take_user_messages();
  // One message for each of the two bad entries, and none for the good job.
  EXPECT_EQ(messages.size(), 2u);
  area.uploader.process_done_folder();
  // Both entries were removed in the first pass, so a second pass has nothing to report.
  EXPECT_TRUE(area.uploader.take_user_messages().empty());
}

TEST(uploader_done_folder_test, a_generation_recorded_in_this_run_drops_queued_jobs_that_are_not_newer) {
  Upload_area area;
  area.books.new_book("A");
  const Book_metadata sent = sent_copy(area.books.folder());
  put_job(area / "d", sent);
  const path same = put_job(area / "q", sent);
  // next_generation gives the same book one save later, so this job is newer than the generation
  // recorded from "d".
  const path newer = put_job(area / "q", next_generation(sent));
  area.uploader.process_done_folder();
  // The queued job of the recorded generation is gone, and the newer one is now next.
  EXPECT_EQ(area.uploader.get_queue_job(), newer);
  EXPECT_FALSE(std::filesystem::exists(same));
}

TEST(uploader_done_folder_test, an_empty_done_folder_only_logs_that_it_is_finished) {
  Upload_area area;
  Log_capture log;
  area.uploader.process_done_folder();
  EXPECT_NE(log.text().find("process_done_folder finished"), std::string::npos);
  // No per-entry line begins with "process_done_folder:", since there was nothing to process.
  EXPECT_EQ(log.text().find("process_done_folder:"), std::string::npos) << log.text();
}

}  // namespace
}  // namespace valnor::testing
