// The uploader's construction and the queue of texts for the user.

#include "remote_backup/uploader.h"

#include "talvero_engine/talvero_user_files.h"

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
    if (stop_flag)
      throw Job_was_stopped();
  };
}

}  // namespace valnor
