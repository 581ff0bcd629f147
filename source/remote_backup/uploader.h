#pragma once
// The background copy of changed books to the backup server: the job folders in the data
// folder, the worker thread that sends them, and the messages it leaves for the user.

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <semaphore>
#include <stdexcept>
#include <string>
#include <thread>

#include "core/sentinel.h"
#include "talvero_engine/book/backup_settings.h"

namespace valnor {

class Book;
class Book_owner;
class TLS_client;
class Talvero_user_files;

// The main window holds one Uploader for the whole run and drives it from the main thread:
//   start() once the window is built, when remote_backup_is_configured(); when started() is
//     then true,
//     add_books_requiring_upload(), and a 2-second timer that shows take_user_messages();
//   while waiting_for_authority(), a 10-second timer that calls retry_authority();
//   add(book) for every changed book it drops while started();
//   at shut-down conclude(), wait (with the event loop running) until worker_finished(),
//     then stop().
// Only the running copy of the program that holds the lock on "up/owner" uploads; the
// others queue their jobs for it.
class Uploader {
public:
  // Ends a connection or transfer once the stop flag is seen; never shown to the user.
  class Job_was_stopped : public std::runtime_error {
  public:
    Job_was_stopped() : std::runtime_error("job stopped") {}
  };

  // Touches no file and starts nothing. `user_identity` is written into every job as "bruger".
  Uploader(Talvero_user_files* user_files, const std::string& user_agent, const std::string& user_identity);
  // Stops the worker and gives the upload authority back; never throws.
  ~Uploader();
  // The worker thread holds the object's address.
  Uploader(const Uploader&) = delete;
  Uploader& operator=(const Uploader&) = delete;

  // Lifecycle, on the main thread.
  // Creates the job folders, takes the upload authority when it is free and then starts the
  // worker. A folder that cannot be made throws, and the uploader stays unstarted. Only for a
  // configured backup service (remote_backup_is_configured).
  void start();
  // Takes the upload authority if it has become free, and then starts the worker. Does
  // nothing unless waiting_for_authority(). Clean-up errors as the authority is gained throw.
  void retry_authority();
  // Asks the worker to send every waiting job and then end; does not wait.
  void conclude();
  // Ends the worker at once, joins it and gives the upload authority back.
  void stop();
  bool started() const { return started_; }
  bool waiting_for_authority() const { return started_ && !have_authority(); }
  bool worker_finished() const { return worker_finished_; }

  // From either thread: texts for the user, oldest first. One take empties the queue.
  void add_user_message(const std::string& text);
  std::deque<std::string> take_user_messages();

  // Job folders and the queueing of books (main thread).
  void create_folders();
  void clean_orphaned_jobs();
  std::filesystem::path form_upload_name(const Book_owner& owner);
  bool is_queued(const std::filesystem::path& upload_name);
  bool is_uploaded(const std::filesystem::path& upload_name);
  // Queues a copy of the open book, unless one waits already or the book left a change of the
  // data folder unfinished.
  void add(const Book& book);
  void add_books_requiring_upload();
  void enqueue(const Book& book, const std::filesystem::path& upload_name);

  // The choice of the next job and the recording of sent jobs (worker thread).
  std::filesystem::path unfinished_job();
  std::filesystem::path get_queue_job();
  void process_done_folder();

  // Sends one job over the connection and moves it into "d", or drops it when the same job
  // already waits there. A server that refuses the greeting leaves a message for the user
  // and stops the uploader; the job stays. Every other failure throws and leaves the job as
  // it was.
  void transfer(TLS_client& connection, const std::filesystem::path& job);

private:
  bool have_authority() const;
  void try_get_authority();
  void got_authority();
  void run_worker();
  void upload_processing();
  void find_server_address();
  void sweep_back_done_jobs();
  // discard_unusable_entry, telling the user through this uploader's messages.
  void discard(const std::filesystem::path& entry, const std::string& reason);
  // Whether the job of that name already waits in "q" or "d", which is logged under `context`.
  bool job_waits(const std::filesystem::path& upload_name, const std::string& context, const std::string& book_name);
  // Sleeps in 100 ms steps until the time has passed or stop or conclude is asked for.
  void killable_wait(float seconds);
  // Lets an idle worker go on at once; called from the main thread only. Releasing the
  // binary semaphore a second time before the worker took it would overflow it.
  void wake_worker();
  // Handed to every connection as its poll function: throws Job_was_stopped once stop is set.
  std::function<void()> stop_check();

  bool started_ = false;
  Talvero_user_files* user_files;
  const std::filesystem::path upload_folder;
  const std::filesystem::path owner_path;
  const std::filesystem::path t_folder;
  const std::filesystem::path q_folder;
  const std::filesystem::path w_folder;
  const std::filesystem::path d_folder;
  const std::filesystem::path dd_folder;
  Sentinel owner_lock;
  std::atomic<bool> stop_flag{false};
  std::atomic<bool> conclude_flag{false};
  std::thread worker_thread;
  std::future<void> worker_result;
  std::atomic<bool> worker_finished_{true};
  std::mutex mutex;
  std::string server_host;
  std::string server_port;
  std::deque<std::string> user_messages;
  std::binary_semaphore wake_semaphore{0};
  std::map<std::string, int> stamped_generations;
  const std::string user_agent;
  const std::string user_identity;
  const Backup_settings backup_settings;
};

}  // namespace valnor
