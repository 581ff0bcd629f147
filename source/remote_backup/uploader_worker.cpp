// The upload authority and the worker thread: the processing pass that looks up the
// server, takes the waiting jobs one by one, sends each over its own connection and has the
// sent ones recorded in their books.

#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "core/checks.h"
#include "core/logging.h"
#include "platform/file_error_reason.h"
#include "remote_backup/configuration_host.h"
#include "remote_backup/server_address.h"
#include "remote_backup/tls_client.h"
#include "remote_backup/upload_job.h"
#include "remote_backup/upload_protocol.h"
#include "remote_backup/uploader.h"

namespace valnor {

namespace {

using Clock = std::chrono::steady_clock;

// Between attempts at the server, and after a failed pass.
constexpr float retry_pause_seconds = 40.0f;
constexpr std::chrono::seconds idle_wait{60};
// Jobs put aside while their book was in use are looked at again this often.
constexpr std::chrono::seconds done_sweep_interval{60};
constexpr int failed_pass_budget = 5;

const std::string address_message =
    "Det var ikke muligt at finde adressen på serveren til fjernsikkerhedskopiering\n"
    "Hvis du ikke er på nettet, er det nok årsagen - Talvero prøver igen ved en senere lejlighed\n";
const std::string connection_message =
    "Det var ikke muligt at oprette forbindelse til serveren til fjernsikkerhedskopiering\n"
    "Talvero prøver igen ved en senere lejlighed\n";
const std::string job_message =
    "Fjernsikkerhedskopiering mislykkedes - formentlig et serverproblem\nTalvero prøver igen senere.";
const std::string problem_message = "Problem ved fjernkopiering:\n";
const std::string give_up_message =
    "Fjernsikkerhedskopiering mislykkedes\n- forsøger igen næste gang, Talvero startes";

}  // namespace

void Uploader::start() {
  check_precondition(!started_, "start", "!started");
  create_folders();
  try_get_authority();
  if (have_authority())
    got_authority();
  else
    logging::log_info() << "no upload authority!";
  started_ = true;
}

void Uploader::retry_authority() {
  // A stopped uploader stays stopped, even when the caller's timer fires once more.
  if (!waiting_for_authority()) return;
  try_get_authority();
  if (have_authority()) got_authority();
}

void Uploader::try_get_authority() {
  check_precondition(!have_authority(), "try_get_authority", "!have_authority()");
  // One attempt: a lock held by another running copy is the normal case, not an error.
  std::error_code held_elsewhere;
  owner_lock = Sentinel(owner_path, held_elsewhere);
}

void Uploader::got_authority() {
  logging::log_info() << "gained upload authority";
  clean_orphaned_jobs();
  worker_finished_ = false;
  std::packaged_task<void()> worker([this] { run_worker(); });
  worker_result = worker.get_future();
  worker_thread = std::thread(std::move(worker));
}

void Uploader::run_worker() {
  int restarts = failed_pass_budget;
  // At least one pass, even when the program is closed right after it started: concluding
  // means sending what waits.
  do {
    try {
      upload_processing();
    } catch (const Job_was_stopped&) {
    } catch (const std::exception& error) {
      logging::log_error() << "Upload job failed: " << error.what();
      add_user_message(problem_message + platform::failure_text(error));
      if (--restarts == 0) {
        logging::log_error() << "Upload job: too many restarts - give up";
        add_user_message(give_up_message);
        worker_finished_ = true;
        return;
      }
      // A fault that lasts would otherwise use up the whole budget within milliseconds.
      killable_wait(retry_pause_seconds);
    }
  } while (!stop_flag && !conclude_flag);
  logging::log_info() << "uploader worker thread stopped";
  worker_finished_ = true;
}

void Uploader::find_server_address() {
  const std::optional<Configuration_host> host = configuration_host();
  if (!host) {
    // The window starts no uploader without a backup service; should one run all the same,
    // there is simply no server to be found.
    logging::log_error() << "find_server_address: remote backup not configured";
    return;
  }
  const Server_address address = look_up_server_address(*host, user_agent, stop_flag);
  const std::lock_guard lock(mutex);
  server_host = address.host;
  server_port = address.port;
}

void Uploader::upload_processing() {
  // One message for each streak of failures: the first of the address, connection and job
  // messages is shown, and the next only after a success.
  bool reported = false;
  const auto known_host = [this] {
    const std::lock_guard lock(mutex);
    return !server_host.empty();
  };
  for (;;) {
    find_server_address();
    if (stop_flag) return;
    if (known_host()) break;
    if (conclude_flag) return;
    if (!reported) {
      add_user_message(address_message);
      reported = true;
    }
    killable_wait(retry_pause_seconds);
    if (stop_flag || conclude_flag) return;
  }

  reported = false;
  bool first_sweep = true;
  Clock::time_point last_sweep = Clock::now();
  for (;;) {
    if (stop_flag) return;
    if (first_sweep || Clock::now() - last_sweep > done_sweep_interval) {
      sweep_back_done_jobs();
      last_sweep = Clock::now();
      first_sweep = false;
    }
    process_done_folder();
    std::filesystem::path job = unfinished_job();
    if (job.empty()) job = get_queue_job();
    if (stop_flag) return;
    if (job.empty()) {
      if (conclude_flag) return;
      (void)wake_semaphore.try_acquire_for(idle_wait);
      logging::log_trace() << "worker thread awake";
      continue;
    }

    std::string host;
    std::string port;
    {
      const std::lock_guard lock(mutex);
      host = server_host;
      port = server_port;
    }
    logging::log_trace() << "Uploader start processing " << job.string();

    std::unique_ptr<TLS_client> connection;
    while (!connection) {
      try {
        connection = open_upload_connection(host, port, stop_check());
      } catch (const Job_was_stopped&) {
        return;
      } catch (const std::exception& error) {
        logging::log_warning() << "Failed to establish session with " << host << ", port " << port << ": "
                               << error.what();
        if (!reported) {
          add_user_message(connection_message);
          reported = true;
        }
        if (stop_flag) return;
      }
      if (!connection) {
        killable_wait(retry_pause_seconds);
        if (conclude_flag) {
          logging::log_debug() << "job thread: no session established - conclude flag";
          return;
        }
        if (stop_flag) {
          logging::log_debug() << "job thread: no session established - stop flag";
          return;
        }
      }
    }

    try {
      transfer(*connection, job);
      reported = false;
    } catch (const Job_was_stopped&) {
      return;
    } catch (const std::exception& error) {
      logging::log_error() << "Uploader: job failed: " << error.what();
      if (!reported) {
        add_user_message(job_message);
        reported = true;
      }
      // At shut-down the user waits for the worker: a job that fails while concluding is
      // not tried again in this run, so a server that keeps failing cannot hold the
      // program open. The job stays queued for the next start.
      if (conclude_flag) return;
      if (!stop_flag) killable_wait(retry_pause_seconds);
    }
  }
}

void Uploader::sweep_back_done_jobs() {
  // Listed first: moving entries out while the folder is being read could make it skip some.
  std::vector<std::filesystem::path> waiting;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(dd_folder))
    waiting.push_back(entry.path());
  // One job that cannot go back must not keep the others from being recorded; it is tried
  // again at the next sweep.
  for (const std::filesystem::path& job : waiting) {
    try {
      move_job_or_drop_duplicate(job, d_folder);
    } catch (const std::filesystem::filesystem_error& error) {
      logging::log_error() << "sweep_back_done_jobs: '" << job.string() << "': " << error.what();
    }
  }
}

void Uploader::killable_wait(float seconds) {
  const Clock::time_point start = Clock::now();
  for (;;) {
    if (stop_flag || conclude_flag) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (std::chrono::duration<float>(Clock::now() - start).count() >= seconds) return;
  }
}

}  // namespace valnor
