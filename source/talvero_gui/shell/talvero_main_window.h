#pragma once
// The program's one top-level window: the menu bar over a client area that shows one view at
// a time. It owns the open book, the user's data folder, the remote backup and the set of
// books changed during the run.
//
// A view is built by the window's show_* operation of its kind and destroyed when another
// is shown; what it remembers between two showings lives in the window's contexts. The book
// list is the window's own view; the others come from the view libraries through the view
// catalogue (view_catalogue.h), and reach the window only through its view host
// (main_window_view_host.h). After every change of view the window recomputes which menu
// items are active and sets its title.

#include "core/account_or_invoice_number.h"
#include "core/bounded_int.h"
#include "core/invoice_number.h"
#include "core/transaction_or_invoice_number.h"
#include "remote_backup/uploader.h"
#include "talvero_engine/book/backup_settings.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/book/temporary_settings.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/erst_chart.h"
#include "talvero_gui/shell/main_window_commands.h"
#include "talvero_gui/shell/main_window_view_host.h"
#include "talvero_gui/shell/now_showing_type.h"
#include "talvero_gui/shell/view_catalogue.h"
#include "talvero_gui/shell/view_contexts.h"
#include "ui_toolkit/windows/callbacks.h"
#include "ui_toolkit/windows/window.h"

#include <FL/Fl_Menu_Item.H>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class Fl_Menu_Bar;

namespace valnor {

class Book_list_panel;
class Panel;
class Simple_selection_table;
class Tab_corrected_group;

class Talvero_main_window : public Window {
public:
  // Builds the window with its menu, reads the authority's standard chart and checks every
  // standard chart of the installation against it (a chart that fails ends the program
  // through the internal-error box), shows the book list and the window, and starts the
  // remote backup with its 2-second poll. The user's data folder is the one start-up opened
  // to read the text size; the window takes it over. Errors of the installation's files and
  // of the user's data folder reach the caller.
  Talvero_main_window(const Installation& installation, Talvero_user_files user_files,
                      const Backup_settings& backup_settings, Temporary_settings& temporary_settings,
                      const std::string& user_agent, int argc, char** argv);
  // The views go first: they refer to the book and to their contexts.
  ~Talvero_main_window() override;

  // Escape shows the previous view again, unless that was the book list; it never reaches
  // FLTK's own handling, so it never closes the window.
  int handle(int event) override;

  // The shut-down, by every way of closing the window (talvero_main_window_shut_down.cpp):
  // the print dialogue's folder is stored, the view left (a daybook that cannot be saved
  // keeps the window open, and nothing else happens), the book dropped, the changed books
  // backed up into the automatic-backup folder behind the wait indicator, and the remote
  // backup, when it was started, lets its queue go out behind "Vent et øjeblik" and stops;
  // what it still has to say is shown. Then the window is hidden, which ends the event loop.
  void hide() override;
  // What a signal asking the program to end runs from the event loop: the lines of the
  // daybook on screen go to the book at once, the dialogues open are closed as their close
  // box closes them (a wait indicator's task is let end), and once the code that opened them
  // has returned, the window closes as "&Luk" closes it. Nothing while the shut-down is under
  // way.
  void shut_down_on_request();

  // (Re)makes the menu bar and an empty client area in the current style; a view shown goes
  // as it is, so the caller leaves it first.
  void build_window();
  // Every menu item active as the state of the book says (menu_states.h), provided its
  // command exists.
  void conditionally_activate_menu_items();
  // The menu for the view now shown: as above, with the view's own item inactive; and the
  // view's title.
  void adapt_menu(Now_showing_type kind);

  // Whether the kind of view can be shown: the book list always, the others when their
  // builder is installed.
  bool offers(Now_showing_type kind) const;

  // Whether a failure is told the user in its error box, or only logged, as when the user has
  // just been told of its cause.
  enum class Failure { told, only_logged };

  // The views. Each but the book list and the master data requires an open book (a broken
  // contract otherwise) and is offered only when its builder is installed.
  // The book list; it closes the open book. A data folder whose books cannot be listed is
  // told in the error box "Regnskaberne kan ikke vises", or only logged, and the window shows
  // no view.
  void show_book_select(Failure failure = Failure::told);
  void show_metadata();
  void show_daybook();
  void show_layout();
  // When the number is set, the journal opens on that voucher; otherwise as it was left.
  void show_journal(Transaction_or_invoice_number number);
  void show_account();
  void show_specific_account(Account_number account);
  void show_vat_codes();
  void show_balance();
  void show_transaction_numbers();
  void show_vouchers(Transaction_or_invoice_number number);
  void show_all_vouchers();
  void show_customers();
  void show_customer(std::string customer_id);
  void show_customer_account_sheet();
  void show_specific_customer_account_sheet(std::string customer_id);
  void show_products();
  void show_invoices();
  void show_invoices_customer(std::string customer_id);
  void show_specific_invoice(Invoice_number invoice);
  // The view shown before the current one, if any.
  void show_previous();

  // Ends the shown view: the view hands the book what it holds first (the daybook its lines).
  // When the book refuses, the user is told, the view stays on screen as it is, and the
  // result is false: the caller must then leave everything as it is.
  [[nodiscard]] bool leave_current_view();
  // Ends the shown view as leave_current_view does, for a dialogue that may change the book or
  // the settings: a still picture of the view stands in its place, so the window keeps its
  // look, its title and its menu behind the dialogue, and no view draws from a book that the
  // dialogue changes. The command then shows a view anew, most often with show_view_again.
  [[nodiscard]] bool leave_view_for_dialogue();
  // The view left for a dialogue, built anew from the book as the dialogue left it, where the
  // user left it; Escape goes where it went before the dialogue.
  void show_view_again();
  // A dialogue that may change the book or the settings, run between the two above.
  void run_dialogue_over_view(const std::function<void()>& dialogue);
  void remove_client_area_widgets();
  // Closes the open book, releasing its lock; a book that saved changes during the run is
  // queued for the remote backup and remembered as changed. The views' contexts start anew.
  void drop_current_book();
  void now_showing(Now_showing_type kind);

  // Commands.
  // Back to the book list, closing the open book.
  void file_open_handler();
  // Closes the open book and then the window, which ends the program.
  void file_close_handler();
  // The open book's daybook, or the book list when no book is open.
  void show_daybook_or_book_list();
  // Prints the view on screen, if it can print.
  void print_handler();

  // The book commands (talvero_main_window_book_commands.cpp). The book list's buttons run
  // them, so each changes the view only once its handler has returned (dispatch_later).
  // A new book through the new-book dialogue; it opens on the daybook.
  void file_new_handler();
  // Opens the book chosen in the book list, under its lock, on the daybook; a book without a
  // backup since its last change is recommended one. Requires the book list.
  void book_select_handler();
  // Deletes the books selected in the book list, after the user confirmed; a book in use is
  // reported and the others go. Requires the book list.
  void book_delete_handler();

  // The backup and restore commands (talvero_main_window_backup_commands.cpp). Each closes
  // the open book first, and its dialogues stand over the book list. A backup runs behind the
  // wait indicator, where the user may stop it; a restore replaces a book of the same name
  // only when the user says so, and the existing book stays until the restored one stands.
  // Afterwards the book list, or the restored book's daybook.
  void book_backup_handler();
  void system_backup_handler();
  void book_restore_handler();
  void book_restore_from_system_backup_handler();
  // Every book replaced by those of a system backup, after the user confirmed.
  void system_restore_handler();

  // The year-end commands (talvero_main_window_year_end_commands.cpp). Require an open book.
  // The close, after the user confirmed, through the year-end dialogue; after a close the
  // book list, otherwise the view left.
  void book_close_handler();
  // The closed book's post-close entries into a file for the next period's book. Requires
  // such entries.
  void post_close_entries_export_handler();
  // The lines of such a file added to the daybook, which is then shown.
  void daybook_entries_import_handler();

  // The dialogues of the settings, the company information and the help menu
  // (talvero_main_window_settings_commands.cpp). Those that edit the book or the settings
  // run over the view (run_dialogue_over_view).
  void edit_company_information();
  void activate_debtor_accounting();
  void temporary_settings_handler();
  void setup_autobackup_handler();
  // A new text size is stored and the window rebuilt in it at once.
  void zoom_level_handler();
  void help_about_handler();
  // The installation's help page in the desktop's browser.
  void help_help_handler();
  // A menu item's dialogue from a view library (view_catalogue.h): over a picture of the view
  // when it changes the book, over the view itself when it only reads it.
  void run_menu_dialogue(const Installed_menu_dialogue& dialogue);
  // Shows what the remote backup has queued for the user, then polls again 2 seconds later.
  void uploader_poll_tick();
  void poll_uploader_problems();

  // What the views and the commands work with.
  Book& book() { return book_; }
  const Installation& installation() const { return installation_; }
  const Erst_chart& erst_chart() const { return erst_chart_; }
  const Backup_settings& backup_settings() const { return backup_settings_; }
  Temporary_settings& temporary_settings() { return temporary_settings_; }
  Talvero_user_files& user_files() { return user_files_; }
  View_contexts& contexts() { return contexts_; }
  // The voucher the voucher-files view is asked to open on; unset for all files.
  const Transaction_or_invoice_number& voucher_to_show() const { return voucher_to_show_; }
  Uploader& uploader() { return uploader_; }
  const std::set<std::string>& changed_books() const { return changed_books_; }
  Command_table& commands() { return commands_; }

  Now_showing_type showing() const { return showing_; }
  Now_showing_type previously_showing() const { return previously_showing_; }
  Panel* shown_panel() const { return shown_panel_; }
  // The book list's table while the book list is shown, else null.
  Simple_selection_table* book_select_table() const;
  Fl_Menu_Bar* menu_bar() const { return menu_bar_; }
  Tab_corrected_group* client_area() const { return client_area_; }

private:
  void bind_commands();
  void bind_view_command(Command command, Now_showing_type kind, void (Talvero_main_window::*show)());
  void bind_menu_dialogues();
  void check_standard_charts() const;
  // The remote backup starts only where a backup service is configured.
  void start_remote_backup();
  void retry_upload_authority();
  void set_command_item_active(Command command, bool active);

  // The show_* family: checks the book, leaves the view, lets the view's builder make its
  // panel, and records the view. The preparation, when given, runs once the old view is gone.
  void show_view(Now_showing_type kind, std::string_view function, const std::function<void()>& prepare = {});
  void build_panel(Now_showing_type kind, const View_builder& build);
  void show_kind(Now_showing_type kind);
  // What the shown view holds handed to the book; false when that failed, which is logged
  // and, when asked, told the user.
  bool save_shown_view(Failure failure = Failure::told);
  // The widgets of the client area gone, a shown panel's with them.
  void clear_client_area();
  // The shut-down asked for by a signal, once the windows in its way have gone: they are
  // closed, and it looks again a moment later.
  void shut_down_when_nothing_in_the_way();

  // The first step of the backup and restore commands: the book closed, and the book list
  // shown; false when the daybook could not be saved.
  bool close_book_for_backup_command();
  // The two single-book restores: the backup file chosen, its book restored and opened, and
  // a failure reported; then the restored book's daybook, or the book list.
  void restore_one_book(const std::string& chooser_title, const std::string& filter,
                        const std::function<Book(const std::filesystem::path&)>& restore);
  // A restored book becomes the open one, and the user is told; an invalid one (the user kept
  // the existing book, or chose none) changes nothing.
  void take_restored_book(Book restored);
  // The shut-down's steps after the book is closed.
  void back_up_changed_books();
  void end_remote_backup();

  const Installation& installation_;
  // Read from the installation when the window is built; never changed afterwards.
  Erst_chart erst_chart_;
  const Backup_settings& backup_settings_;
  Temporary_settings& temporary_settings_;
  Talvero_user_files user_files_;
  Book book_;
  Fl_Menu_Bar* menu_bar_ = nullptr;
  Tab_corrected_group* client_area_ = nullptr;
  std::set<std::string> changed_books_;
  Uploader uploader_;

  Main_window_view_host view_host_{*this};
  Book_list_panel* book_list_ = nullptr;
  Panel* shown_panel_ = nullptr;
  View_contexts contexts_;
  Transaction_or_invoice_number voucher_to_show_;
  Now_showing_type showing_ = Now_showing_type::none;
  Now_showing_type previously_showing_ = Now_showing_type::none;

  Command_table commands_;
  Callback authority_retry_call_;
  Callback shut_down_retry_call_;
  bool shutting_down_ = false;
  // The menu bar shows these items in place; they live as long as the window.
  std::vector<Fl_Menu_Item> menu_table_;
};

}  // namespace valnor
