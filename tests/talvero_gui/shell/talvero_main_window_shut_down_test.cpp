#include "talvero_gui/shell/talvero_main_window.h"

#include "gui_support/dialogue_answers.h"
#include "gui_support/pixels.h"
#include "held_worker_files.h"
#include "main_window_fixture.h"
#include "platform/file_calls.h"
#include "support/folder_sync_faults.h"
#include "talvero_engine/records/daybook_entry.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_gui/shell/wait_with_indicator.h"
#include "ui_toolkit/dialogues/message_boxes.h"

#include <FL/Fl.H>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::clicking;

constexpr const char* autobackup_title = "Sikkerhedskopiering af ændrede regnskaber";
constexpr const char* remote_end_title = "Fjernsikkerhedskopiering afsluttes";

// A server on this machine that takes connections and never says a word: the remote backup's
// first question, for the server's address, waits for the answer until the server goes.
class Silent_server {
public:
  Silent_server() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(socket_, 8) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("ingen lyttende sokkel");
    port_ = std::to_string(ntohs(address.sin_port));
  }
  ~Silent_server() { go(); }
  Silent_server(const Silent_server&) = delete;
  Silent_server& operator=(const Silent_server&) = delete;

  const std::string& port() const { return port_; }
  // The connection waiting for it is reset, and a new one is refused.
  void go() {
    if (socket_ >= 0) ::close(socket_);
    socket_ = -1;
  }

private:
  int socket_;
  std::string port_;
};

class Shut_down_test : public testing::Main_window_test {
protected:
  // A book that saved a change during the run, closed again.
  void change_book(const std::string& name) {
    if (!window().user_files().book_exists(name)) create_book(name);
    open_book(name).add_journal_comment("En ændring", Transaction_or_invoice_number());
    window().file_open_handler();
  }

  // The daybook of the book on screen with a line typed that the book has not yet been given.
  void type_into_daybook(const std::string& name, const std::string& text) {
    if (!window().user_files().book_exists(name)) create_book(name);
    open_book(name);
    window().show_daybook();
    testing::show_and_wait(window());
    testing::type_into(daybook_panel().text(), text);
  }

  std::string stored_daybook_text(const std::string& name) {
    const std::vector<Daybook_entry> lines =
        read_daybook_file(window().user_files().get_book_folder(name) / "kassekladde.csv", "kassekladde");
    return lines.empty() ? std::string() : lines.front().tekst;
  }

  void use_automatic_backup() { window().user_files().store_remembered_folder(autobackup_folder_key, backups_.path()); }

  // The archives in the automatic-backup folder, by the book's part of their names.
  std::vector<std::string> archives() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(backups_.path())) {
      const std::string name = entry.path().filename().string();
      names.push_back(name.substr(name.find(" - ") + 3));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  const fs::path& backup_folder() const { return backups_.path(); }

  // The close box of the main window, as the window manager sends it.
  void close_window() { window().do_callback(); }

private:
  testing::Temporary_folder backups_;
};

// Without an automatic backup and without a backup service there is nothing to wait for: the
// window closes at once, and what the run learnt is stored.
TEST_F(Shut_down_test, with_nothing_to_back_up_the_window_just_closes) {
  const testing::Environment_scope no_backup_service("TALVERO_BACKUP_CONFIG_HOST", "");
  testing::Temporary_folder pdf_folder;
  const testing::Pdf_folder_scope printed_there({});
  testing::show_and_wait(window());
  EXPECT_FALSE(window().uploader().started());
  change_book("Firma");
  pdf_print_folder = pdf_folder.path();
  const testing::Shown_boxes shown;
  const testing::Modal_answers no_window(std::map<std::string, std::string>{});
  close_window();
  EXPECT_FALSE(window().shown());
  EXPECT_TRUE(shown.boxes.empty());
  EXPECT_EQ(no_window.windows_answered(), 0u);
  // The next run's print dialogue starts where this one saved its last PDF.
  EXPECT_EQ(Talvero_user_files(data_folder()).get_pdf_print_folder(), pdf_folder.path());
}

// Closing from the daybook with typed lines: they are saved, and the book is backed up with
// the other changed one.
TEST_F(Shut_down_test, two_changed_books_are_backed_up_and_the_summary_names_them) {
  use_automatic_backup();
  change_book("Anden");
  type_into_daybook("Firma", "Husleje marts");
  const testing::Shown_boxes shown;
  // The uploader has no worker running: it stops without a wait.
  const testing::Modal_answers no_wait({{remote_end_title, clicking("")}});
  close_window();
  EXPECT_FALSE(window().shown());
  EXPECT_FALSE(no_wait.answered());
  EXPECT_EQ(stored_daybook_text("Firma"), "Husleje marts");
  EXPECT_EQ(archives(), (std::vector<std::string>{"Anden.talbak", "Firma.talbak"}));
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Talvero");
  EXPECT_EQ(shown.boxes[0].icon, "i");
  EXPECT_EQ(shown.boxes[0].message, "Følgende regnskaber blev automatisk sikkerhedskopierede:\n\nAnden\nFirma\n\ntil "
                                    "folderen:\n" + backup_folder().string());
  EXPECT_EQ(shown.boxes[0].timeout_seconds, 10.0);
}

// A book whose stamp stands, but whose folder cannot be synced after it, is backed up: the
// summary names it, and no error is shown; the next one to take the book finishes the stamp.
TEST_F(Shut_down_test, a_book_whose_stamp_stands_unfinished_is_named_in_the_summary) {
  use_automatic_backup();
  change_book("Firma");
  const fs::path folder = window().user_files().get_book_folder("Firma");
  const testing::Shown_boxes shown;
  {
    // The first sync of the book folder makes the staged stamp last; the record's fails.
    testing::Failing_folder_syncs syncs(folder, 2);
    const platform::Scoped_file_calls in_place(syncs);
    close_window();
    EXPECT_GT(syncs.failed(), 0);
  }
  EXPECT_FALSE(window().shown());
  EXPECT_EQ(archives(), std::vector<std::string>{"Firma.talbak"});
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Talvero");
  EXPECT_EQ(shown.boxes[0].message,
            "Følgende regnskaber blev automatisk sikkerhedskopierede:\n\nFirma\n\ntil folderen:\n" +
                backup_folder().string());
  Talvero_user_files user_files(data_folder());
  const Book_owner owner = user_files.open_book("Firma");
  EXPECT_NE(owner.read_metadata().last_backup(), "");
  EXPECT_FALSE(owner.changed_since_last_backup());
}

TEST_F(Shut_down_test, with_no_book_to_back_up_the_summary_says_so) {
  use_automatic_backup();
  const testing::Shown_boxes shown;
  close_window();
  EXPECT_FALSE(window().shown());
  EXPECT_TRUE(archives().empty());
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].message, "Ingen regnskaber blev sikkerhedskopierede");
  EXPECT_EQ(shown.boxes[0].timeout_seconds, 5.0);
}

// The user stops the automatic backup: the wait goes on until the work has ended, no archive
// is left half-written, and the window closes.
TEST_F(Shut_down_test, a_stopped_automatic_backup_is_reported_and_the_window_closes) {
  use_automatic_backup();
  change_book("Firma");
  testing::show_and_wait(window());
  const testing::Shown_boxes shown;
  testing::Held_worker_files held;
  const testing::Modal_answers user({{autobackup_title,
                                      [&held](Fl_Window& indicator) {
                                        testing::save_screenshot(indicator, "automatisk_sikkerhedskopiering_udfoeres");
                                        ASSERT_TRUE(held.wait_until_held());
                                        clicking("Afbryd (Esc)")(indicator);
                                      }},
                                     {"Sikkerhedskopiering afbrydes\n(kan tage lidt tid)",
                                      [&held](Fl_Window&) { held.release(); }}});
  close_window();
  EXPECT_EQ(user.windows_answered(), 2u);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Talvero");
  EXPECT_EQ(shown.boxes[0].icon, "!");
  EXPECT_EQ(shown.boxes[0].message, "Automatisk sikkerhedskopiering afbrudt");
  EXPECT_TRUE(archives().empty());
  EXPECT_FALSE(window().shown());
}

// The remote backup is still at work when the window closes: "Vent et øjeblik" stays, and
// neither Escape nor the close box ends it, until the backup has ended; what it had to say
// meanwhile is shown last.
TEST_F(Shut_down_test, a_running_remote_backup_is_waited_for_stopped_and_heard) {
  Silent_server server;
  const testing::Environment_scope server_port("TALVERO_BACKUP_CONFIG_PORT", server.port());
  free_upload_authority();
  testing::show_and_wait(window());
  ASSERT_TRUE(window().uploader().started());
  ASSERT_FALSE(window().uploader().waiting_for_authority());
  const testing::Shown_boxes shown;
  const testing::Modal_answers user({{remote_end_title, [&](Fl_Window& indicator) {
                                        testing::save_screenshot(indicator, "fjernsikkerhedskopiering_afsluttes");
                                        window().uploader().add_user_message("Serveren svarer ikke");
                                        testing::press_key(indicator, FL_Escape);
                                        indicator.do_callback();
                                        EXPECT_TRUE(indicator.shown());
                                        EXPECT_FALSE(window().uploader().worker_finished());
                                        // The backup gives up on the server and ends.
                                        server.go();
                                      }}});
  close_window();
  EXPECT_FALSE(window().shown());
  EXPECT_TRUE(window().uploader().worker_finished());
  ASSERT_EQ(user.windows_answered(), 1u);
  const std::vector<std::string> texts = user.texts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const std::string& text) { return text.starts_with("Vent et øjeblik\n"); }))
      << ::testing::PrintToString(texts);
  ASSERT_EQ(shown.boxes.size(), 1u);
  EXPECT_EQ(shown.boxes[0].title, "Problem ved fjernsikkerhedskopiering");
  EXPECT_EQ(shown.boxes[0].message, "Serveren svarer ikke");
  EXPECT_EQ(shown.boxes[0].timeout_seconds, 10.0);
}

// Lines the book cannot take keep the program running with them on screen; nothing of the
// shut-down happens until they are saved.
TEST_F(Shut_down_test, a_daybook_that_cannot_be_saved_keeps_the_window_open) {
  use_automatic_backup();
  type_into_daybook("Firma", "Husleje marts");
  const fs::path daybook_file = window().book().folder() / "kassekladde.csv";
  {
    const testing::Unwritable_file unwritable(daybook_file);
    const testing::Shown_boxes shown;
    close_window();
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0].title, "Fejl ved gemning af kassekladde");
  }
  EXPECT_TRUE(window().shown());
  EXPECT_TRUE(window().book().is_valid());
  EXPECT_STREQ(daybook_panel().text().value(), "Husleje marts");
  EXPECT_TRUE(archives().empty());
  EXPECT_TRUE(window().uploader().started());

  const testing::Shown_boxes shown;
  close_window();
  EXPECT_FALSE(window().shown());
  EXPECT_EQ(stored_daybook_text("Firma"), "Husleje marts");
  EXPECT_EQ(archives(), std::vector<std::string>{"Firma.talbak"});
}

// A signal (logout, kill, ^C) that comes while a dialogue is open: the dialogue is closed as its
// close box closes it, the code that opened it goes on, and then the program ends as its close
// button ends it, with the typed lines saved.
TEST_F(Shut_down_test, a_signal_while_a_dialogue_is_open_still_saves_the_typed_lines) {
  type_into_daybook("Firma", "Husleje marts");
  const testing::Modal_answers user({{"Talvero", [](Fl_Window& question) {
                                        testing::save_screenshot(question, "spoergsmaal_ved_signal");
                                        std::raise(SIGTERM);
                                      }}});
  // As a handler of the daybook asks.
  const int answer = ask_question("Skal kladden bogføres?", "Nej (Esc)", "&Ja");
  EXPECT_EQ(user.windows_answered(), 1u);
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(window().shown()) << "not before the asking code has returned";
  ASSERT_TRUE(testing::run_until([&] { return !window().shown(); }));
  EXPECT_FALSE(window().book().is_valid());
  EXPECT_EQ(stored_daybook_text("Firma"), "Husleje marts");
}

// The typed lines go to the book on the first request, while a window that is let stay (the
// wait for a task) is still on screen.
TEST_F(Shut_down_test, a_signal_saves_the_typed_lines_at_once_whatever_window_is_open) {
  type_into_daybook("Firma", "Husleje marts");
  bool task_done = false;
  std::string saved_while_waiting;
  const testing::Modal_answers user({{"Opgaven udføres", [&](Fl_Window&) {
                                        window().shut_down_on_request();
                                        saved_while_waiting = stored_daybook_text("Firma");
                                        task_done = true;
                                      }}});
  wait_with_indicator(false, [&task_done] { return task_done; }, "Opgaven udføres", "Vent et øjeblik");
  EXPECT_EQ(user.windows_answered(), 1u);
  EXPECT_EQ(saved_while_waiting, "Husleje marts");
  ASSERT_TRUE(testing::run_until([&] { return !window().shown(); }));
  EXPECT_EQ(stored_daybook_text("Firma"), "Husleje marts");
}

// What the signal runs, while a menu is pulled down: the menu goes up, then the window closes.
TEST_F(Shut_down_test, a_shut_down_asked_for_while_a_menu_is_down_closes_the_menu_first) {
  testing::show_and_wait(window());
  struct Request {
    Talvero_main_window* window;
    bool menu_down = false;
  } request{&window()};
  Fl::add_timeout(0.2, [](void* data) {
    auto* request = static_cast<Request*>(data);
    request->menu_down = Fl::grab() != nullptr;
    request->window->shut_down_on_request();
  }, &request);
  testing::press_key(window(), 'f', FL_ALT);
  EXPECT_TRUE(request.menu_down);
  ASSERT_TRUE(testing::run_until([&] { return !window().shown(); }));
}

// While a task runs behind its wait indicator, the task is let end and its result shown; then
// the window closes.
TEST_F(Shut_down_test, a_shut_down_asked_for_while_a_task_runs_lets_it_end) {
  create_book("Firma");
  testing::show_and_wait(window());
  testing::Temporary_folder target;
  const testing::Chosen_file chosen((target / "system.talsysbak").string());
  std::vector<std::string> boxes;
  // The real boxes, for the shut-down to close.
  const Message_box_function previous = replace_message_box([&boxes](const Message_box& box) {
    boxes.push_back(box.message);
    return run_choice_dialogue(box);
  });
  testing::Held_worker_files held;
  const testing::Modal_answers user({{"Systemsikkerhedskopiering udføres", [&](Fl_Window&) {
                                        window().shut_down_on_request();
                                        held.release();
                                      }}});
  command_in(window().commands(), Command::system_backup)();
  const bool closed = testing::run_until([&] { return !window().shown(); });
  replace_message_box(previous);
  EXPECT_TRUE(closed);
  EXPECT_EQ(user.windows_answered(), 1u);
  EXPECT_EQ(boxes, std::vector<std::string>{"Systemsikkerhedskopiering er udført"});
  EXPECT_TRUE(fs::is_regular_file(target / "system.talsysbak"));
}

}  // namespace
}  // namespace valnor
