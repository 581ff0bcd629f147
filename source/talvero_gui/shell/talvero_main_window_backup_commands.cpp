// The main window's backup and restore commands: one book or the whole data folder into an
// archive, behind the cancellable wait indicator, and a book or every book back from one. No
// book of the window is open while they work; the engine's functions (backup_commands.h) do
// the work and compose every error box, the window asks and chooses.

#include "talvero_gui/shell/talvero_main_window.h"

#include "core/function_trace.h"
#include "talvero_engine/backup/backup_commands.h"
#include "talvero_engine/backup/backup_file_name.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_gui/shell/background_task.h"
#include "talvero_gui/shell/choose_from_list.h"
#include "talvero_gui/shell/command_report_box.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/program_notices.h"
#include "ui_toolkit/dialogues/file_choosers.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/windows/hourglass_cursor.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace valnor {

namespace {

// The first button of every question here says no, as do Escape and the close box.
constexpr int yes_answer = 2;

// The busy cursor while a restore works, and the normal one while it asks the user.
class Restore_cursor {
public:
  Restore_cursor() { busy_.emplace(); }

  template <class Question>
  auto asking(const Question& question) {
    busy_.reset();
    const auto answer = question();
    busy_.emplace();
    return answer;
  }

private:
  std::optional<Hourglass_cursor> busy_;
};

// Whether a restore replaces the book of the same name; asked under the normal cursor.
Replace_question replace_question(Restore_cursor& cursor) {
  return [&cursor](const std::string& name) {
    return cursor.asking([&name] {
      return ask_question("Regnskabet \"" + name + "\" findes allerede\nSkal det eksisterende regnskab overskrives?",
                          "Nej, fortryd (Esc)", "&Overskriv") == yes_answer;
    });
  };
}

}  // namespace

bool Talvero_main_window::close_book_for_backup_command() {
  // The book list, which the command ends on, stands behind its dialogues. Books that cannot
  // be listed are told when the command ends.
  show_book_select(Failure::only_logged);
  return !book_.is_valid();
}

void Talvero_main_window::book_backup_handler() {
  Function_trace trace("valnor::Talvero_main_window::book_backup_handler");
  if (!close_book_for_backup_command()) return;
  // The engine's errors bring their own box; anything else (a chooser that fails, a worker
  // thread that cannot start) gets the command's.
  run_guarded({"Fejl ved backup af regnskab"}, [this] {
    const std::string name =
        choose_from_list("Vælg regnskab, der skal sikkerhedskopieres", user_files_.get_book_names());
    if (!name.empty()) {
      const std::filesystem::path archive = choose_file_to_save(
          "Vælg filnavn og placering for sikkerhedskopi", backup_settings_.book_backup_filter,
          book_backup_file_name(name, backup_settings_).string(), backup_settings_.book_backup_extension,
          user_files_.get_remembered_folder(backup_folder_key));
      if (!archive.empty()) {
        user_files_.set_remembered_folder(backup_folder_key, archive.parent_path());
        Command_report report;
        run_background_task(
            [this, &name, &archive, &report](const std::atomic<bool>* stop, const std::function<void()>& done) {
              report = back_up_book(user_files_, name, archive, stop, done);
            },
            book_backup_wait);
        show_command_report(report);
      }
    }
  });
  show_book_select();
}

void Talvero_main_window::system_backup_handler() {
  Function_trace trace("valnor::Talvero_main_window::system_backup_handler");
  if (!close_book_for_backup_command()) return;
  run_guarded({"Fejl ved systemsikkerhedskopiering"}, [this] {
    const std::filesystem::path archive = choose_file_to_save(
        "Vælg filnavn og placering for systemsikkerhedskopi", backup_settings_.system_backup_filter,
        system_backup_file_name(backup_settings_).string(), backup_settings_.system_backup_extension,
        user_files_.get_remembered_folder(backup_folder_key));
    if (!archive.empty()) {
      user_files_.set_remembered_folder(backup_folder_key, archive.parent_path());
      Command_report report;
      run_background_task(
          [this, &archive, &report](const std::atomic<bool>* stop, const std::function<void()>& done) {
            report = back_up_system(user_files_, archive, stop, done);
          },
          system_backup_wait);
      show_command_report(report);
    }
  });
  show_book_select();
}

void Talvero_main_window::book_restore_handler() {
  Function_trace trace("valnor::Talvero_main_window::book_restore_handler");
  restore_one_book("Vælg sikkerhedskopi, der skal indlæses", backup_settings_.book_backup_filter,
                   [this](const std::filesystem::path& archive) {
                     Restore_cursor cursor;
                     return restore_book_from_backup_file(&user_files_, &backup_settings_, &temporary_settings_,
                                                          archive, replace_question(cursor));
                   });
}

void Talvero_main_window::book_restore_from_system_backup_handler() {
  Function_trace trace("valnor::Talvero_main_window::book_restore_from_system_backup_handler");
  restore_one_book(
      "Vælg systemsikkerhedskopi, der skal indlæses", backup_settings_.system_backup_filter,
      [this](const std::filesystem::path& archive) {
        Restore_cursor cursor;
        return restore_book_from_system_backup_file(
            &user_files_, &backup_settings_, &temporary_settings_, archive,
            [&cursor](const std::vector<std::string>& names) {
              return cursor.asking(
                  [&names] { return choose_from_list("Vælg regnskab, der skal indlæses fra systemsikkerhedskopi", names); });
            },
            replace_question(cursor));
      });
}

void Talvero_main_window::restore_one_book(const std::string& chooser_title, const std::string& filter,
                                           const std::function<Book(const std::filesystem::path&)>& restore) {
  if (!close_book_for_backup_command()) return;
  run_guarded({"Fejl ved indlæsning af sikkerhedskopi"}, [&] {
    const std::filesystem::path archive =
        choose_file_to_open(chooser_title, filter, user_files_.get_remembered_folder(restore_folder_key));
    if (!archive.empty()) {
      user_files_.set_remembered_folder(restore_folder_key, archive.parent_path());
      take_restored_book(restore(archive));
    }
  });
  show_daybook_or_book_list();
}

void Talvero_main_window::system_restore_handler() {
  Function_trace trace("valnor::Talvero_main_window::system_restore_handler");
  if (!close_book_for_backup_command()) return;
  run_guarded({"Fejl ved indlæsning af systemsikkerhedskopi"}, [this] {
    if (ask_question("ALLE eksisterende regnskaber slettes!", "Nej, fortryd (Esc)", "Ja, Sle&t") == yes_answer) {
      const std::filesystem::path archive =
          choose_file_to_open("Vælg systemsikkerhedskopi, der skal indlæses", backup_settings_.system_backup_filter,
                              user_files_.get_remembered_folder(restore_folder_key));
      if (!archive.empty()) {
        user_files_.set_remembered_folder(restore_folder_key, archive.parent_path());
        {
          const Hourglass_cursor busy;
          restore_system_from_backup_file(user_files_, archive);
        }
        show_program_information("Indlæsning af systemsikkerhedskopi er udført");
      }
    }
  });
  show_book_select();
}

void Talvero_main_window::take_restored_book(Book restored) {
  // The user kept the existing book, or chose none.
  if (!restored.is_valid()) return;
  book_ = std::move(restored);
  show_program_information("Sikkerhedskopi af regnskabet\n\"" + book_.name() + "\"\nindlæst");
  show_chart_of_accounts_warning(book_);
}

}  // namespace valnor
