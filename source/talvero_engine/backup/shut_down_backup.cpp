/*
 * Runs the shut-down backup of the queued books into the remembered automatic backup folder and
 * turns the outcome into a box for the user. The constructor reads the folder once. run() fills
 * backed_up_ with the names written, then checks each one's folder for missing vouchers into
 * lacking_, and summary() reads both, so it only reflects a run() that returned. failure() is
 * static and depends on none of this state.
 */
#include "talvero_engine/backup/shut_down_backup.h"

#include "core/checks.h"
#include "core/logging.h"
#include "platform/file_error_reason.h"
#include "talvero_engine/backup/automatic_backup.h"
#include "talvero_engine/backup/backup_file_name.h"
#include "talvero_engine/data_folder/user_cancel.h"
#include "talvero_engine/records/text_constants.h"

namespace valnor {

namespace {

// Seconds the information boxes stay: the list of backed-up books stays longer than the message
// that none was.
constexpr double summary_seconds = 10.0;
constexpr double nothing_done_seconds = 5.0;

}  // namespace

Shut_down_backup::Shut_down_backup(Talvero_user_files& user_files, const Backup_settings& settings,
                                   std::set<std::string> changed_books)
    : user_files_(user_files),
      settings_(settings),
      changed_books_(std::move(changed_books)),
      folder_(user_files.get_remembered_folder(autobackup_folder_key)) {}

void Shut_down_backup::run(const std::atomic<bool>* stop_flag, const std::function<void()>& completion) {
  check_precondition(wanted(), "Shut_down_backup::run", "wanted()");
  backup_changed_books(
      user_files_, folder_, changed_books_,
      [this](const Book_owner& owner) { return automatic_backup_file_name(owner); }, stop_flag, completion,
      &backed_up_);
  // Reached only when backup_changed_books returned; on a throw lacking_ stays empty. The vouchers
  // are checked once every archive is written.
  for (const std::string& name : backed_up_)
    lacking_.push_back({name, vouchers_lacking_in_folder(user_files_.get_book_folder(name))});
}

Command_report Shut_down_backup::summary() const {
  if (backed_up_.empty())
    return {Command_report::Kind::information, "Talvero", "Ingen regnskaber blev sikkerhedskopierede",
            nothing_done_seconds};
  std::string text = "Følgende regnskaber blev automatisk sikkerhedskopierede:\n\n";
  for (const std::string& name : backed_up_) text += name + "\n";
  text += "\ntil folderen:\n" + folder_.string();
  // Vouchers a backup lacks are told in a box that stays until the user has read it.
  const Command_report lacking = backup_done_report(text, lacking_);
  // An error kind means some book lacks vouchers, so that box replaces the timed summary and stays
  // open.
  if (lacking.kind == Command_report::Kind::error) return lacking;
  return {Command_report::Kind::information, "Talvero", text, summary_seconds};
}

Command_report Shut_down_backup::failure(const std::exception& error) {
  if (dynamic_cast<const user_cancel*>(&error))
    return {Command_report::Kind::error, "Talvero", "Automatisk sikkerhedskopiering afbrudt", 0.0};
  logging::log_error() << "automatisk sikkerhedskopiering:" << error.what();
  return Command_error("Fejl ved automatisk sikkerhedskopiering", platform::failure_text(error)).report();
}

std::filesystem::path Shut_down_backup::automatic_backup_file_name(const Book_owner& owner) const {
  return book_backup_file_name(owner.get_name(), settings_);
}

}  // namespace valnor
