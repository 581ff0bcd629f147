/*
 * Runs the Uploader's background worker end to end against two local TLS servers: a
 * Configuration_server answering the configuration lookup, reached through environment variables
 * it holds for its lifetime, and an Upload_test_server taking the jobs. Each test places jobs in
 * upload subfolders with make_job, calls start(), often conclude(), waits with eventually() for a
 * visible result and ends with stop_uploader(). Results are read from the server's record, the
 * folders, the log and take_user_messages(). Cases cover normal sending, a failed lookup, waiting
 * for the upload lock, stopping a stalled transfer, refusals, retry limits and spacing, and
 * left-over jobs.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "support/log_capture.h"
#include "remote_backup/test_tls_server.h"
#include "remote_backup/upload_test_server.h"
#include "remote_backup/uploader.h"
#include "support/environment_scope.h"
#include "support/temporary_folder.h"
#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/data_folder_test_support.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Test_certificates;
using testing::Test_tls_server;
using testing::Upload_test_server;
using Fault = Upload_test_server::Fault;

const std::string problem_prefix = "Problem ved fjernkopiering:\n";
const std::string give_up_message = "Fjernsikkerhedskopiering mislykkedes\n- forsøger igen næste gang, Talvero startes";
const std::string job_message =
    "Fjernsikkerhedskopiering mislykkedes - formentlig et serverproblem\nTalvero prøver igen senere.";

// Waits, up to a bound that only a hung worker reaches, until the condition holds.
bool eventually(const std::function<bool()>& condition) {
  // Polling every 10 ms with a 60 s limit keeps a working test fast and stops a hung worker from
  // blocking the run forever.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The configuration host, answering every lookup alike.
class Configuration_server {
public:
  // `before_answer` runs on the server's thread as each lookup arrives, before it is answered.
  explicit Configuration_server(const std::string& response, std::function<void()> before_answer = {})
      : server_(Test_certificates::get().server,
                [before_answer, answer = testing::answer_request(response)](Test_tls_server::Session& session) {
                  if (before_answer) before_answer();
                  answer(session);
                },
                Test_tls_server::Handshake::perform, Test_tls_server::Connections::many),
        host_("TALVERO_BACKUP_CONFIG_HOST", "127.0.0.1"),
        port_("TALVERO_BACKUP_CONFIG_PORT", server_.port()) {}

private:
  // Declared before host_ and port_, so its port exists when port_ is built from it.
  Test_tls_server server_;
  testing::Environment_scope host_;
  testing::Environment_scope port_;
};

// The answer that names the test's backup server.
std::string naming(const Upload_test_server& server) {
  const std::string body = "target=127.0.0.1\nport=" + server.port() + "\n";
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class uploader_worker_test : public ::testing::Test {
protected:
  // Only "q" is made here; make_job creates "d", "dd" or "w" when a test puts a job there.
  uploader_worker_test() { fs::create_directories(folder("q")); }

  fs::path folder(const char* name) const { return user_files_.get_upload_folder() / name; }

  // A complete job as the queueing leaves it, for the book of the job's name unless another
  // is given.
  fs::path make_job(const char* where, const std::string& name, const std::string& backup = "backup",
                    const std::string& book_name = "") {
    const fs::path job = folder(where) / name;
    fs::create_directories(job);
    Book_metadata metadata;
    // An empty book_name falls back to the job's name, so the book is named like the job folder.
    metadata.set("Regnskabsnavn", book_name.empty() ? name : book_name);
    metadata.set("filnavn", "20261212T101500 - " + name + ".talbak");
    std::ostringstream text(std::ios::binary);
    metadata.write_to_stream(text, false);
    testing::write_file(job / "m", text.str());
    testing::write_file(job / "f", backup);
    return job;
  }

  // Stops the uploader on a thread of its own, so a stop that hangs fails the test instead
  // of hanging it.
  void stop_uploader() {
    // std::launch::async runs stop on a thread of its own; get() then passes on any exception stop
    // threw.
    std::future<void> stopped = std::async(std::launch::async, [this] { uploader_.stop(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "stop hung";
    stopped.get();
  }

  testing::Trust_test_ca trust_;
  testing::Log_capture log_;
  testing::Temporary_folder data_folder_;
  Talvero_user_files user_files_{data_folder_.path()};
  Uploader uploader_{&user_files_, "Talvero test", "bager@example.dk"};
};

TEST_F(uploader_worker_test, sends_every_waiting_job_when_concluded_and_then_ends) {
  Upload_test_server server;
  Configuration_server configuration(naming(server));
  make_job("q", "Bager-0000000002", std::string(70000, 'b'));
  make_job("q", "Anden-0000000005", std::string(3, 'a'));

  uploader_.start();
  ASSERT_TRUE(uploader_.started());
  // After conclude the worker ends once the queued jobs are sent, which the wait below observes.
  uploader_.conclude();
  ASSERT_TRUE(eventually([&] { return uploader_.worker_finished(); }));
  stop_uploader();

  const std::vector<Upload_test_server::Upload> uploads = server.uploads();
  ASSERT_EQ(uploads.size(), 2u);
  // The job made second arrives first, so the sending order does not follow the order the jobs
  // were written.
  EXPECT_EQ(uploads[0].file_name, "20261212T101500 - Anden-0000000005.talbak");
  EXPECT_EQ(uploads[1].file, std::string(70000, 'b'));
  EXPECT_TRUE(fs::is_empty(folder("q")));
  EXPECT_TRUE(uploader_.take_user_messages().empty());
  EXPECT_FALSE(uploader_.started());
  // After stop the lock file that marks this copy's upload authority is gone.
  EXPECT_FALSE(fs::exists(folder("~owner.lock")));
}

TEST_F(uploader_worker_test, tells_once_that_the_server_cannot_be_found_and_ends_when_concluded) {
  Configuration_server configuration("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  make_job("q", "Bager-0000000002");

  uploader_.start();
  std::deque<std::string> messages;
  // Collects messages until the first appears; the lookup failure is reported while the job is
  // still queued.
  ASSERT_TRUE(eventually([&] {
    messages = uploader_.take_user_messages();
    return !messages.empty();
  }));
  uploader_.conclude();
  ASSERT_TRUE(eventually([&] { return uploader_.worker_finished(); }));
  stop_uploader();

  EXPECT_EQ(messages, std::deque<std::string>{
                          "Det var ikke muligt at finde adressen på serveren til fjernsikkerhedskopiering\n"
                          "Hvis du ikke er på nettet, er det nok årsagen - Talvero prøver igen ved en senere lejlighed\n"});
  // Later failed lookups add no further message, so the user is told only once.
  EXPECT_TRUE(uploader_.take_user_messages().empty());
  EXPECT_TRUE(fs::exists(folder("q") / "Bager-0000000002" / "m"));
}

TEST_F(uploader_worker_test, a_second_running_copy_waits_for_the_upload_authority_and_then_takes_it) {
  Upload_test_server server;
  Configuration_server configuration(naming(server));
  make_job("q", "Bager-0000000002");
  // Holding "~owner.lock" as another running copy would makes this uploader's start wait for the
  // upload authority.
  std::optional<testing::Lock_held_elsewhere> first_copy(std::in_place, folder("~owner.lock"));
  ASSERT_TRUE(first_copy->held());

  uploader_.start();
  EXPECT_TRUE(uploader_.started());
  EXPECT_TRUE(uploader_.waiting_for_authority());
  // A retry while the lock is still held keeps it waiting; no worker runs, so worker_finished is
  // already true.
  uploader_.retry_authority();
  EXPECT_TRUE(uploader_.waiting_for_authority());
  EXPECT_TRUE(uploader_.worker_finished());
  EXPECT_NE(log_.text().find("no upload authority!"), std::string::npos);

  // Releasing the lock lets the next retry take the authority and start the worker, which then
  // sends the queued job.
  first_copy.reset();
  uploader_.retry_authority();
  EXPECT_FALSE(uploader_.waiting_for_authority());
  ASSERT_TRUE(eventually([&] { return server.uploads().size() == 1; }));
  stop_uploader();
  EXPECT_TRUE(fs::is_empty(folder("q")));
  EXPECT_NE(log_.text().find("gained upload authority"), std::string::npos);
}

TEST_F(uploader_worker_test, stop_ends_a_stalled_transfer_and_keeps_the_job) {
  Upload_test_server server(Fault::stall_after_hello);
  Configuration_server configuration(naming(server));
  const fs::path job = make_job("q", "Bager-0000000002");

  uploader_.start();
  // Once one greeting has arrived, the transfer hangs on the stalled server when stop is called.
  ASSERT_TRUE(eventually([&] { return server.greetings() == 1; }));
  stop_uploader();

  EXPECT_TRUE(fs::exists(job / "m"));
  EXPECT_EQ(testing::read_file(job / "f"), "backup");
  // Ended by the stop check, not by the connection's own time limit.
  EXPECT_TRUE(uploader_.take_user_messages().empty());
  const std::string log = log_.text();
  // Neither the connection's time limit nor the job failure path is taken, so nothing is logged or
  // shown as a failure.
  EXPECT_EQ(log.find("watchdog timer expired"), std::string::npos) << log;
  EXPECT_EQ(log.find("job failed"), std::string::npos) << log;
}

TEST_F(uploader_worker_test, a_refusal_by_the_server_ends_the_worker_and_keeps_the_job) {
  Upload_test_server server(Fault::wrong_digest);
  Configuration_server configuration(naming(server));
  const fs::path job = make_job("q", "Bager-0000000002");
  make_job("q", "Cykel-0000000001");

  uploader_.start();
  ASSERT_TRUE(eventually([&] { return uploader_.worker_finished(); }));
  stop_uploader();

  // One greeting only: the refusal ends the worker before the second job is tried.
  EXPECT_EQ(server.greetings(), 1);
  EXPECT_TRUE(fs::exists(job / "m"));
  EXPECT_EQ(uploader_.take_user_messages(),
            std::deque<std::string>{"Fjernsikkerhedskopiering blev afvist af serveren,\nhvilket tyder på et "
                                    "midlertidigt serverproblem\n- Talvero prøver igen, næste gang, Talvero startes"});
}

TEST_F(uploader_worker_test, concluding_tries_a_failing_job_at_most_once_more) {
  Upload_test_server server(Fault::refuse_metadata);
  Configuration_server configuration(naming(server));
  const fs::path job = make_job("q", "Bager-0000000002");

  uploader_.start();
  ASSERT_TRUE(eventually([&] { return server.greetings() >= 1; }));
  // The worker may already have retried several times before conclude; only attempts after it are
  // bounded.
  const int tried_before = server.greetings();
  uploader_.conclude();
  ASSERT_TRUE(eventually([&] { return uploader_.worker_finished(); })) << "the worker went on trying";
  stop_uploader();

  // At most one more greeting after conclude, and the failure is reported to the user only once.
  EXPECT_LE(server.greetings(), tried_before + 1);
  EXPECT_TRUE(fs::exists(job / "m"));
  EXPECT_EQ(uploader_.take_user_messages(), std::deque<std::string>{job_message});
}

TEST_F(uploader_worker_test, a_failed_pass_waits_before_the_next_instead_of_using_up_the_budget) {
  Upload_test_server server;
  // The folder of jobs put aside is replaced by a file once the uploader has made its folders,
  // before its first pass can look into it: every pass fails at its first step.
  const fs::path put_aside = folder("dd");
  Configuration_server configuration(naming(server), [&] {
    // Acts only while "dd" is a directory: before the uploader creates it nothing happens, and
    // once it is a file later lookups leave it alone.
    if (!fs::is_directory(put_aside)) return;
    fs::remove_all(put_aside);
    testing::write_file(put_aside, "");
  });
  make_job("q", "Bager-0000000002");

  uploader_.start();
  std::deque<std::string> messages;
  ASSERT_TRUE(eventually([&] {
    for (std::string& message : uploader_.take_user_messages()) messages.push_back(std::move(message));
    return !messages.empty();
  }));
  // Time for several passes, were they not spaced out.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  for (std::string& message : uploader_.take_user_messages()) messages.push_back(std::move(message));
  stop_uploader();

  ASSERT_EQ(messages.size(), 1u);
  // The one message carries the problem prefix, and the give-up message never appears, so the
  // retry budget was not used up.
  EXPECT_EQ(messages[0].rfind(problem_prefix, 0), 0u) << messages[0];
  EXPECT_EQ(std::count(messages.begin(), messages.end(), give_up_message), 0);
  EXPECT_TRUE(server.uploads().empty());
  EXPECT_TRUE(fs::exists(folder("q") / "Bager-0000000002" / "m"));
}

// A book closed unchanged while its sent job waited in "dd" is queued and sent again, so the
// same job can wait in "d" as well when the put-aside jobs are swept back.
TEST_F(uploader_worker_test, sweeping_back_drops_a_put_aside_job_whose_name_waits_in_the_done_folder) {
  Upload_test_server server;
  Configuration_server configuration(naming(server));
  // The book names tell, in the log of the recording, which copy reached it.
  make_job("d", "Bager-0000000002", "second", "Bager sendt igen");
  const fs::path put_aside = make_job("dd", "Bager-0000000002", "first", "Bager lagt til side");
  make_job("dd", "Anden-0000000005");
  make_job("dd", "Cykel-0000000001");

  uploader_.start();
  uploader_.conclude();
  ASSERT_TRUE(eventually([&] { return uploader_.worker_finished(); }));
  stop_uploader();

  EXPECT_TRUE(uploader_.take_user_messages().empty());
  const std::string log = log_.text();
  // The put-aside copy is dropped and named in the log by its path.
  EXPECT_NE(log.find("Uploader drops '" + put_aside.string() + "'"), std::string::npos) << log;
  for (const char* recorded : {"Bager sendt igen", "Anden-0000000005", "Cykel-0000000001"})
    EXPECT_NE(log.find(std::string("Did not update upload timestamp for ") + recorded + ": book not found"),
              std::string::npos)
        << recorded << "\n" << log;
  // The put-aside copy's book name never reaches the log: it was dropped, not recorded.
  EXPECT_EQ(log.find("Bager lagt til side"), std::string::npos) << log;
  EXPECT_TRUE(fs::is_empty(folder("dd")));
  EXPECT_TRUE(fs::is_empty(folder("d")));
}

TEST_F(uploader_worker_test, a_left_over_job_that_cannot_be_read_does_not_hold_up_the_queue) {
  Upload_test_server server;
  Configuration_server configuration(naming(server));
  // A job left in "w" without its metadata must be removed rather than hold up the queued job
  // behind it.
  const fs::path broken = make_job("w", "Bager-0000000002");
  fs::remove(broken / "m");
  make_job("q", "Cykel-0000000001");

  uploader_.start();
  ASSERT_TRUE(eventually([&] { return server.uploads().size() == 1; }));
  uploader_.conclude();
  ASSERT_TRUE(eventually([&] { return uploader_.worker_finished(); }));
  stop_uploader();

  EXPECT_EQ(server.uploads().at(0).file_name, "20261212T101500 - Cykel-0000000001.talbak");
  EXPECT_FALSE(fs::exists(broken));
  // One message reports the removed job.
  EXPECT_EQ(uploader_.take_user_messages().size(), 1u);
}

}  // namespace
}  // namespace valnor
