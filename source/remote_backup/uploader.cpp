// The uploader's construction and teardown, the stop of its worker and the queue of texts
// for the user.

#include "remote_backup/uploader.h"

#include "core/checks.h"
#include "core/logging.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

namespace valnor {

Uploader::Uploader(Talvero_user_files* user_files, const std::string& user_agent, const std::string& user_identity)
    : user_files(user_files),
      upload_folder(user_files->get_upload_folder()),
      owner_path(upload_folder / "owner"),
      t_folder(upload_folder / "t"),
      q_folder(upload_folder / "q"),
      w_folder(upload_folder / "w"),
      d_folder(upload_folder / "d"),
      dd_folder(upload_folder / "dd"),
      user_agent(user_agent),
      user_identity(user_identity) {}

Uploader::~Uploader() {
  call_ignoring_exceptions([this] { stop(); });
}

void Uploader::conclude() {
  conclude_flag = true;
  logging::log_debug() << "Uploader::conclude wake job thread";
  wake_worker();
}

void Uploader::stop() {
  if (!started_) {
    worker_finished_ = true;
    return;
  }
  if (have_authority()) {
    try {
      logging::log_debug() << "prepare worker_thread join";
      stop_flag = true;
      logging::log_debug() << "stop flag set";
      wake_worker();
      logging::log_debug() << "semaphore released";
      // Without a worker when the clean-up of orphaned jobs failed as the authority was gained.
      if (worker_thread.joinable()) worker_thread.join();
      logging::log_debug() << "thread joined";
      if (worker_result.valid()) worker_result.get();
    } catch (const std::exception& error) {
      logging::log_error() << "Upload thread: " << error.what();
    }
    owner_lock = Sentinel();
    logging::log_trace() << "uploader stopped";
  } else {
    logging::log_debug() << "Uploader timer stopped";
  }
  started_ = false;
}

bool Uploader::have_authority() const { return owner_lock.holds_lock(); }

void Uploader::wake_worker() {
  // The worker only ever takes the count, so after this try it is 0 until the release.
  wake_semaphore.try_acquire();
  wake_semaphore.release();
}

void Uploader::add_user_message(const std::string& text) {
  const std::lock_guard lock(mutex);
  user_messages.push_back(text);
}

std::deque<std::string> Uploader::take_user_messages() {
  std::deque<std::string> taken;
  const std::lock_guard lock(mutex);
  taken.swap(user_messages);
  return taken;
}

std::function<void()> Uploader::stop_check() {
  return [this] {
    if (stop_flag) throw Job_was_stopped();
  };
}

}  // namespace valnor
