/*
 * Drives Uploader::transfer over a real TLS connection to a local Upload_test_server that can be
 * told to misbehave, then checks the job folder on disk. The fixture makes the upload folder's "q"
 * and "d" subfolders, make_job writes a job folder holding metadata "m" and backup "f", and
 * transfer() opens the connection and reports any exception as text. A good run moves the job to
 * "d" with a timestamp added. Server faults and refusals leave it untouched in "q", and unusable
 * jobs are removed with one user message. A certificate that fails verification stops the session
 * before any byte is sent.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "support/log_capture.h"
#include "remote_backup/test_tls_server.h"
#include "remote_backup/tls_client.h"
#include "remote_backup/upload_protocol.h"
#include "remote_backup/upload_test_server.h"
#include "remote_backup/uploader.h"
#include "support/temporary_folder.h"
#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Test_certificates;
using testing::Upload_test_server;
using Fault = Upload_test_server::Fault;

// Expected as a user message, not as an exception, when the server's answer to the greeting does
// not check out.
const std::string refusal_message =
    "Fjernsikkerhedskopiering blev afvist af serveren,\nhvilket tyder på et midlertidigt serverproblem\n"
    "- Talvero prøver igen, næste gang, Talvero startes";

// Every byte value, line ends and NUL among them, and one byte past a whole number of the
// client's send pieces' divisors.
std::string binary_backup(std::size_t size) {
  std::string bytes(size, '\0');
  // Byte i is (7i + i/256) mod 256: byte 1 is 7 and byte 256 is (1792 + 1) mod 256 = 1, so the
  // pattern shifts every 256 bytes instead of repeating.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) % 256);
  return bytes;
}

class uploader_transfer_test : public ::testing::Test {
protected:
  uploader_transfer_test() {
    // Both folders exist from the start so a test can check that "d" is still empty after a failed
    // transfer.
    fs::create_directories(q_folder_);
    fs::create_directories(d_folder_);
  }

  // A queued job as the queueing writes it: the book's metadata with "filnavn", and the backup.
  fs::path make_job(const std::string& name, const std::string& backup) {
    const fs::path job = q_folder_ / name;
    fs::create_directory(job);
    Book_metadata metadata;
    metadata.set("Regnskabsnavn", "Bager Hansen 2026");
    metadata.set("bruger", "bager@example.dk");
    metadata.set("filnavn", "20261212T101500 - Bager Hansen 2026.talbak");
    // Written to "m" exactly as serialized; tests compare this text with the metadata the server
    // receives.
    std::ostringstream text(std::ios::binary);
    metadata.write_to_stream(text, false);
    testing::write_file(job / "m", text.str());
    testing::write_file(job / "f", backup);
    return job;
  }

  // What the transfer gives: the text of its exception, "" when it returns.
  std::string transfer(Upload_test_server& server, const fs::path& job) {
    // failure_text runs the lambda and yields the exception's text, so each case compares a single
    // string per outcome.
    return testing::failure_text([&] {
      // The connection is released when the lambda ends, whether transfer returned or threw; the
      // default test certificate passes verification for 127.0.0.1.
      const std::unique_ptr<TLS_client> connection = open_upload_connection("127.0.0.1", server.port(), {});
      uploader_.transfer(*connection, job);
    });
  }

  // Members are built in declaration order: the trusted CA and log capture exist before the
  // uploader, and q_folder_ and d_folder_ can use user_files_ because they come after it.
  testing::Trust_test_ca trust_;
  testing::Log_capture log_;
  testing::Temporary_folder data_folder_;
  Talvero_user_files user_files_{data_folder_.path()};
  Uploader uploader_{&user_files_, "Talvero test", "bager@example.dk"};
  const fs::path q_folder_ = user_files_.get_upload_folder() / "q";
  const fs::path d_folder_ = user_files_.get_upload_folder() / "d";
};

TEST_F(uploader_transfer_test, sends_a_job_byte_for_byte_and_moves_it_to_the_done_folder) {
  const std::string backup = binary_backup(1024 * 1024 + 1);
  const fs::path job = make_job("id-0000000007", backup);
  const std::string metadata_before = testing::read_file(job / "m");
  Upload_test_server server;

  EXPECT_EQ(transfer(server, job), "");

  const std::vector<Upload_test_server::Upload> uploads = server.uploads();
  ASSERT_EQ(uploads.size(), 1u);
  const Upload_test_server::Upload& upload = uploads.front();
  EXPECT_EQ(upload.file_name, "20261212T101500 - Bager Hansen 2026.talbak");
  // The server gets the queued metadata unchanged; the timestamp is added only to the copy kept in
  // "d".
  EXPECT_EQ(upload.metadata, metadata_before);
  EXPECT_TRUE(upload.file == backup) << "the backup arrived changed (" << upload.file.size() << " bytes)";

  // The greeting proves the key over this server's serial and is answered for a fresh nonce.
  static const std::regex greeting("HELLO\t[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\t[0-9a-f]{32}\t"
                                   "20261212T101500 - Bager Hansen 2026\\.talbak\n"
                                   "META\t[0-9]+\n");
  // match_continuous anchors the pattern at the first byte received; the first 200 bytes are
  // enough to hold the greeting and the META line.
  EXPECT_TRUE(std::regex_search(server.received().substr(0, 200), greeting, std::regex_constants::match_continuous))
      << server.received().substr(0, 200);

  // A successful transfer moves the job folder: the name is gone from "q" and the same name
  // appears under "d".
  EXPECT_FALSE(fs::exists(job));
  const fs::path done = d_folder_ / "id-0000000007";
  EXPECT_EQ(testing::read_file(done / "f"), backup);
  const Book_metadata sent(done / "m");
  static const std::regex local_time("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}");
  EXPECT_TRUE(std::regex_match(sent.get("Fjernkopieret"), local_time)) << sent.get("Fjernkopieret");
  EXPECT_EQ(sent.book_name(), "Bager Hansen 2026");
  EXPECT_EQ(sent.get("filnavn"), "20261212T101500 - Bager Hansen 2026.talbak");
  EXPECT_NE(log_.text().find("transfered 'Bager Hansen 2026', id "), std::string::npos);
  EXPECT_TRUE(uploader_.take_user_messages().empty());
}

// The same book and generation was queued and sent twice, and the first copy still waits
// in "d" to be recorded: it stays as it is, and the second copy goes instead of blocking the queue.
TEST_F(uploader_transfer_test, a_job_whose_name_already_waits_in_the_done_folder_is_dropped_after_sending) {
  struct Case {
    const char* what;
    bool full_job;  // "m" and "f" in the waiting folder; otherwise it is empty
  };
  const Case cases[] = {
      {"empty folder of that name", false},
      {"job sent before", true},
  };
  // Both cases reuse one job name; the previous case's job left "q" when sent, and its folder in
  // "d" is removed at the end of each pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path waiting = d_folder_ / "id-0000000007";
    fs::create_directory(waiting);
    if (c.full_job) {
      testing::write_file(waiting / "m", "\"Regnskabsnavn\";\"sendt først\"\n");
      testing::write_file(waiting / "f", "first");
    }
    const fs::path job = make_job("id-0000000007", "second");
    Upload_test_server server;

    EXPECT_EQ(transfer(server, job), "");

    // The clash in "d" does not stop the upload; only the move into "d" is given up and the queued
    // copy is deleted.
    EXPECT_EQ(server.uploads().size(), 1u);
    EXPECT_FALSE(fs::exists(job));
    if (c.full_job) {
      EXPECT_EQ(testing::read_file(waiting / "m"), "\"Regnskabsnavn\";\"sendt først\"\n");
      EXPECT_EQ(testing::read_file(waiting / "f"), "first");
    } else {
      // An empty waiting folder is not filled by the second copy either.
      EXPECT_TRUE(fs::is_empty(waiting));
    }
    EXPECT_TRUE(uploader_.take_user_messages().empty());
    fs::remove_all(waiting);
  }
}

TEST_F(uploader_transfer_test, leaves_the_job_as_it_was_when_the_server_fails_or_refuses) {
  struct Case {
    const char* what;
    Fault fault;
    const char* error;                  // of the transfer; "" when it returns
    const char* user_message;           // "" for none
  };
  // Only the wrong greeting answer lets transfer return normally, with the refusal passed to the
  // user; the other faults throw and leave no message.
  const Case cases[] = {
      {"answer to the greeting in upper case", Fault::wrong_digest, "", refusal_message.c_str()},
      {"metadata refused", Fault::refuse_metadata, "unexpected server response; expected \"OK\", received \"NO\"", ""},
      {"connection closed mid-file", Fault::drop_during_file, "session read failure", ""},
      {"farewell refused", Fault::refuse_bye, "unexpected server response; expected \"OK\", received \"NO\"", ""},
  };
  const std::string backup = binary_backup(300 * 1024);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Failed jobs stay in "q", so each case needs a job name of its own.
    const fs::path job = make_job(std::string("job-") + c.what, backup);
    const std::string metadata_before = testing::read_file(job / "m");
    Upload_test_server server(c.fault);

    EXPECT_EQ(transfer(server, job), c.error);

    // Even the refused farewell, after the whole file was sent, must leave no recorded upload.
    EXPECT_TRUE(server.uploads().empty());
    EXPECT_EQ(testing::read_file(job / "m"), metadata_before);
    EXPECT_EQ(testing::read_file(job / "f"), backup);
    EXPECT_TRUE(fs::is_empty(d_folder_));
    const std::deque<std::string> messages = uploader_.take_user_messages();
    // An empty user_message, tested through its first character, means no message is expected.
    EXPECT_EQ(messages, c.user_message[0] ? std::deque<std::string>{c.user_message} : std::deque<std::string>{});
  }
}

TEST_F(uploader_transfer_test, refuses_a_server_it_cannot_verify_before_anything_is_sent) {
  struct Case {
    const char* what;
    const testing::Test_identity& identity;
    const char* host;
    const char* error;
  };
  const Case cases[] = {
      {"issuer not trusted", Test_certificates::get().untrusted, "127.0.0.1",
       "handshake failed: certificate refused: unable to get local issuer certificate"},
      {"certificate for another host name", Test_certificates::get().wrong_host, "localhost",
       "handshake failed: certificate refused: hostname mismatch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Upload_test_server server(Fault::none, c.identity);
    // The returned connection is never used: the session must fail during the handshake, so the
    // server never completes it and receives no byte.
    EXPECT_EQ(testing::failure_text([&] { open_upload_connection(c.host, server.port(), {}); }), c.error);
    EXPECT_FALSE(server.handshake_completed());
    EXPECT_EQ(server.received(), "");
  }
}

TEST_F(uploader_transfer_test, makes_no_connection_without_host_or_port) {
  // An empty host or an empty port yields a null connection instead of an exception.
  EXPECT_EQ(open_upload_connection("", "4433", {}), nullptr);
  EXPECT_EQ(open_upload_connection("backup.example.dk", "", {}), nullptr);
  const std::string log = log_.text();
  // Each log line shows the empty value in its place, after "server " or after "port ".
  EXPECT_NE(log.find("Session not established: server , port 4433[$]"), std::string::npos) << log;
  EXPECT_NE(log.find("Session not established: server backup.example.dk, port [$]"), std::string::npos) << log;
}

TEST_F(uploader_transfer_test, removes_a_job_whose_metadata_cannot_be_read_and_says_so_once) {
  struct Case {
    const char* what;
    // damage spoils the job after make_job: either "m" is removed or it is replaced by metadata
    // without "filnavn".
    std::function<void(const fs::path&)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"metadata missing", [](const fs::path& job) { fs::remove(job / "m"); },
       "Kunne ikke åbne filen med stamdata for regnskabet"},
      {"no backup file named", [](const fs::path& job) { testing::write_file(job / "m", "\"Regnskabsnavn\";\"A\"\n"); },
       "Filen med stamdata nævner ingen sikkerhedskopi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path broken = make_job("broken", "backup");
    const fs::path next = make_job("next", "backup");
    c.damage(broken);
    Upload_test_server server;

    // An unusable job is removed without an exception, so the caller can go on with the queue.
    EXPECT_EQ(transfer(server, broken), "");

    EXPECT_FALSE(fs::exists(broken));
    EXPECT_TRUE(fs::exists(next / "m"));
    // The TLS connection was open, yet no greeting was sent: the job was rejected before the
    // session began.
    EXPECT_EQ(server.greetings(), 0);
    // Exactly one message, naming the job folder and the reason.
    EXPECT_EQ(uploader_.take_user_messages(),
              std::deque<std::string>{std::string("Et job til fjernsikkerhedskopiering kunne ikke bruges og er fjernet:\n"
                                                  "\"broken\": ") +
                                      c.reason + "\nRegnskabet fjernsikkerhedskopieres igen, næste gang Talvero startes"});
    // Clears the other job so the next case starts with only its own two.
    fs::remove_all(next);
  }
}

TEST_F(uploader_transfer_test, a_failed_rewrite_of_the_metadata_keeps_the_job_queued) {
  const fs::path job = make_job("id-0000000003", "backup");
  // The metadata's place is taken by a folder while the upload runs.
  Upload_test_server server(Fault::none, Test_certificates::get().server, [&] {
    fs::remove(job / "m");
    fs::create_directory(job / "m");
  });

  // The rewrite of "m" fails after the upload finished, and the exception names the path and says
  // a folder stands there.
  EXPECT_EQ(transfer(server, job),
            "Fejl ved skrivning af stamdata for fjernsikkerhedskopiering til filen \"" + (job / "m").string() +
                "\"\nDer står en mappe med samme navn.");

  // The server kept the upload, yet the job stays in "q" with its backup intact and nothing
  // reaches "d".
  EXPECT_EQ(server.uploads().size(), 1u);
  EXPECT_EQ(testing::read_file(job / "f"), "backup");
  EXPECT_TRUE(fs::is_empty(d_folder_));
}

}  // namespace
}  // namespace valnor
