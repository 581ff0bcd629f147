// The main window's construction, its menu and its states, the Escape key and the remote
// backup's start and poll. The views and their switching are in talvero_main_window_views.cpp.

#include "talvero_gui/shell/talvero_main_window.h"

#include "core/checks.h"
#include "core/environment.h"
#include "core/function_trace.h"
#include "core/logging.h"
#include "platform/file_error_reason.h"
#include "remote_backup/configuration_host.h"
#include "talvero_engine/data_folder/standard_charts.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/records/erst_chart.h"
#include "talvero_engine/records/text_constants.h"
#include "talvero_gui/shell/main_menu.h"
#include "talvero_gui/shell/menu_states.h"
#include "talvero_gui/shell/talvero_icon_xpm.h"
#include "talvero_gui/shell/view_titles.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/dialogues/print_dialogue.h"
#include "ui_toolkit/dispatch/shut_down_requests.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/hourglass_cursor.h"
#include "ui_toolkit/windows/panel.h"
#include "ui_toolkit/windows/tab_corrected_group.h"

#include <FL/Fl.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Sys_Menu_Bar.H>

#include <fstream>
#include <utility>

namespace valnor {

namespace {

// Interval between polls for the uploader's messages to the user.
constexpr double poll_seconds = 2.0;
// Interval between retries while the uploader waits for its authority.
constexpr double authority_retry_seconds = 10.0;

// Written into every upload job, so the backup service can tell whose copy it keeps.
std::string upload_user_identity() { return user_name() + "@" + computer_name(); }

void set_program_icon(Fl_Window& window) {
  // Both images are locals; FLTK's Fl_Window::icon keeps its own copy of the image, so they may
  // end with this function.
  const Fl_Pixmap pixmap(talvero_icon_xpm);
  const Fl_RGB_Image image(&pixmap);
  window.icon(&image);
}

}  // namespace

Talvero_main_window::Talvero_main_window(const Installation& installation, Talvero_user_files user_files,
                                         const Backup_settings& backup_settings,
                                         Temporary_settings& temporary_settings, const std::string& user_agent,
                                         int argc, char** argv)
    : Window(ui_style().panel_width, ui_style().panel_height, empty_window_title),
      installation_(installation),
      backup_settings_(backup_settings),
      temporary_settings_(temporary_settings),
      user_files_(std::move(user_files)),
      uploader_(&user_files_, user_agent, upload_user_identity()),
      authority_retry_call_([this] { retry_upload_authority(); }),
      shut_down_retry_call_([this] { shut_down_when_nothing_in_the_way(); }) {
  Function_trace trace("valnor::Talvero_main_window::Talvero_main_window");
  // Commands are bound before the window is built, because make_main_menu builds the menu from
  // commands_.
  bind_commands();
  set_program_icon(*this);
  build_window();
  // The Erst chart is loaded before check_standard_charts, which checks each standard chart
  // against it.
  erst_chart_ = Erst_chart(installation_.erst_chart_file());
  check_standard_charts();
  pdf_print_folder = user_files_.get_pdf_print_folder();
  // The book list is the first view, set up before the window is shown.
  show_book_select();
  show(argc, argv);
  // Showing with the command line reads FLTK's default colours from the X resources; the
  // program's own go back.
  apply_ui_colours();
  // Remote backup and its poll timer start once the window is up.
  start_remote_backup();
  // Last: a window that failed to be built answers nothing.
  answer_shut_down_requests([this] { shut_down_on_request(); });
}

Talvero_main_window::~Talvero_main_window() {
  // Shut-down requests stop first, then the three timers. Their data are this object's callbacks,
  // which would otherwise be called after the object is gone.
  stop_answering_shut_down_requests();
  Fl::remove_timeout(timeout_trampoline, &shut_down_retry_call_);
  Fl::remove_timeout(timeout_trampoline, &command_in(commands_, Command::remote_backup_poll));
  Fl::remove_timeout(timeout_trampoline, &authority_retry_call_);
  // The panels refer to the book and to their contexts, and the menu bar to the menu table.
  clear();
}

void Talvero_main_window::bind_commands() {
  // Each command gets a member handler. A command left empty here is greyed out by
  // conditionally_activate_menu_items, which tests commands_[index].
  command_in(commands_, Command::file_open) = [this] { file_open_handler(); };
  command_in(commands_, Command::file_close) = [this] { file_close_handler(); };
  command_in(commands_, Command::print) = [this] { print_handler(); };
  command_in(commands_, Command::file_new) = [this] { file_new_handler(); };
  command_in(commands_, Command::open_chosen_book) = [this] { book_select_handler(); };
  command_in(commands_, Command::book_delete) = [this] { book_delete_handler(); };
  command_in(commands_, Command::company_information) = [this] { edit_company_information(); };
  command_in(commands_, Command::activate_debtor_module) = [this] { activate_debtor_accounting(); };
  command_in(commands_, Command::temporary_settings) = [this] { temporary_settings_handler(); };
  command_in(commands_, Command::automatic_backup_setup) = [this] { setup_autobackup_handler(); };
  command_in(commands_, Command::text_size) = [this] { zoom_level_handler(); };
  command_in(commands_, Command::about) = [this] { help_about_handler(); };
  command_in(commands_, Command::help) = [this] { help_help_handler(); };
  command_in(commands_, Command::remote_backup_poll) = [this] { uploader_poll_tick(); };
  command_in(commands_, Command::book_backup) = [this] { book_backup_handler(); };
  command_in(commands_, Command::system_backup) = [this] { system_backup_handler(); };
  command_in(commands_, Command::book_restore) = [this] { book_restore_handler(); };
  command_in(commands_, Command::book_restore_from_system_backup) = [this] {
    book_restore_from_system_backup_handler();
  };
  command_in(commands_, Command::system_restore) = [this] { system_restore_handler(); };
  command_in(commands_, Command::year_end_close) = [this] { book_close_handler(); };
  command_in(commands_, Command::export_post_close_entries) = [this] { post_close_entries_export_handler(); };
  command_in(commands_, Command::import_post_close_entries) = [this] { daybook_entries_import_handler(); };
  // View commands are bound only when their view is installed in the catalogue.
  bind_view_command(Command::master_data, Now_showing_type::metadata, &Talvero_main_window::show_metadata);
  bind_view_command(Command::daybook, Now_showing_type::daybook, &Talvero_main_window::show_daybook);
  bind_view_command(Command::chart_of_accounts, Now_showing_type::layout, &Talvero_main_window::show_layout);
  bind_view_command(Command::account_sheet, Now_showing_type::account, &Talvero_main_window::show_account);
  bind_view_command(Command::result_and_balance, Now_showing_type::balance, &Talvero_main_window::show_balance);
  bind_view_command(Command::transaction_numbers, Now_showing_type::transaction_numbers,
                    &Talvero_main_window::show_transaction_numbers);
  bind_view_command(Command::voucher_files, Now_showing_type::vouchers, &Talvero_main_window::show_all_vouchers);
  bind_view_command(Command::vat_codes, Now_showing_type::vat_codes, &Talvero_main_window::show_vat_codes);
  bind_view_command(Command::customers, Now_showing_type::customers, &Talvero_main_window::show_customers);
  bind_view_command(Command::customer_account_sheet, Now_showing_type::customer_account_sheet,
                    &Talvero_main_window::show_customer_account_sheet);
  bind_view_command(Command::products, Now_showing_type::products, &Talvero_main_window::show_products);
  bind_view_command(Command::invoices, Now_showing_type::invoices, &Talvero_main_window::show_invoices);
  // The journal is bound apart because show_journal takes a number; an empty one is passed here.
  if (installed_view(Now_showing_type::journal))
    command_in(commands_, Command::journal) = [this] { show_journal(Transaction_or_invoice_number()); };
  // Menu dialogues come last, so an installed dialogue replaces any earlier binding of the same
  // command.
  bind_menu_dialogues();
}

void Talvero_main_window::bind_menu_dialogues() {
  for (std::size_t index = 0; index < command_count; ++index) {
    const auto command = static_cast<Command>(index);
    if (const Installed_menu_dialogue* dialogue = installed_menu_dialogue(command))
      command_in(commands_, command) = [this, run = *dialogue] { run_menu_dialogue(run); };
  }
}

void Talvero_main_window::bind_view_command(Command command, Now_showing_type kind,
                                            void (Talvero_main_window::*show)()) {
  if (installed_view(kind)) command_in(commands_, command) = [this, show] { (this->*show)(); };
}

// A failing chart is reported with its name and the loop goes on, so one bad chart stops neither
// the others nor the window's construction.
void Talvero_main_window::check_standard_charts() const {
  const Standard_charts charts(installation_);
  for (const std::string& name : charts.names()) {
    try {
      std::ifstream input(charts.path_of(name), std::ios::binary);
      erst_chart_.check_chart_of_accounts(read_chart_of_accounts(input));
    } catch (const std::exception& error) {
      report_internal_error("konsistenscheck af standardkontoplan '" + name + "'", std::string(error.what()));
    }
  }
}

// Rebuilds the whole window from the current style. The old children go, and the pointers to them
// are reset before anything new is added.
void Talvero_main_window::build_window() {
  Function_trace trace("valnor::Talvero_main_window::build_window");
  // The shown view goes with the client area, without handing anything to the book.
  clear();
  book_list_ = nullptr;
  shown_panel_ = nullptr;
  showing_ = Now_showing_type::none;
  begin();
  const Ui_style& style = ui_style();
  resize_on_screen(style.panel_width, style.panel_height);
  // The table is built from commands_, so the bindings must be done first; menu() then uses its
  // items in place.
  menu_table_ = make_main_menu(commands_);

  const int menu_height = style.tall_widget_height;
  menu_bar_ = add_widget<Fl_Sys_Menu_Bar>(0, 0, w(), menu_height);
  menu_bar_->box(FL_FLAT_BOX);
  menu_bar_->menu(menu_table_.data());
  logging::log_debug() << "main menu textsize: " << menu_bar_->textsize();

  // The client area fills the space below the menu bar and is the only child that grows with the
  // window.
  client_area_ = add_widget<Tab_corrected_group>(0, menu_height, w(), h() - menu_height);
  client_area_->end();
  resizable(client_area_);
  end();
  // 130 by 80 pixels is the smallest size the window may be given.
  size_range(130, 80);
  redraw();
}

void Talvero_main_window::set_command_item_active(Command command, bool active) {
  // The item is found by the address of the command's function in commands_. at() throws
  // std::out_of_range when that index is not in the table.
  Fl_Menu_Item& item = menu_table_.at(static_cast<std::size_t>(find_menu_index(&command_in(commands_, command), *menu_bar_)));
  if (active)
    item.activate();
  else
    item.deactivate();
}

void Talvero_main_window::conditionally_activate_menu_items() {
  Function_trace trace("valnor::Talvero_main_window::conditionally_activate_menu_items");
  // Each menu command is enabled by the book's state as if no view were shown, and only when a
  // handler is bound.
  const Book_state state = book_state_of(book_);
  for (std::size_t index = 0; index < command_count; ++index) {
    const auto command = static_cast<Command>(index);
    if (!has_menu_item(command)) continue;
    set_command_item_active(command, command_active(command, state, Now_showing_type::none) && commands_[index]);
  }
  match_submenus_to_their_items(menu_table_);
  logging::log_debug() << "conditionally_activate_menu_items done";
}

void Talvero_main_window::adapt_menu(Now_showing_type kind) {
  Function_trace trace("valnor::Talvero_main_window::adapt_menu");
  logging::log_debug() << "adapt_menu, now showing " << now_showing_text(kind);
  conditionally_activate_menu_items();
  // The command of the shown view is greyed out on top of that, so it cannot be chosen again.
  if (const std::optional<Command> own_item = command_showing(kind)) set_command_item_active(*own_item, false);
  // The window title changes only when view_title returns one.
  if (const std::optional<std::string> title = view_title(kind, book_.name())) copy_label(title->c_str());
  menu_bar_->redraw();
  logging::log_debug() << "adapt_menu done";
}

int Talvero_main_window::handle(int event) {
  // Escape is recognised by the event text starting with the escape character.
  const bool escape = Fl::event_text() && Fl::event_text()[0] == '\033';
  // Escape with no widget focused arrives as a shortcut, which FLTK would otherwise turn into
  // closing the window; a widget of the view that answers Escape comes first.
  if (escape && (event == FL_KEYBOARD || (event == FL_SHORTCUT && !Window::handle(event)))) {
    // Escape returns to the previous view unless that was the book list. It is consumed either
    // way, so it never reaches FLTK's window closing.
    if (previously_showing_ != Now_showing_type::select) show_previous();
    return 1;
  }
  return Window::handle(event);
}

void Talvero_main_window::file_open_handler() {
  Function_trace trace("valnor::Talvero_main_window::file_open_handler");
  // When the current view cannot be left, the book stays open and nothing changes.
  if (!leave_current_view()) return;
  drop_current_book();
  show_book_select();
}

void Talvero_main_window::file_close_handler() {
  Function_trace trace("valnor::Talvero_main_window::file_close_handler");
  if (!leave_current_view()) return;
  drop_current_book();
  // The same steps as opening, but this ends by hiding the main window instead of showing the book
  // list.
  hide();
}

void Talvero_main_window::print_handler() {
  Function_trace trace("valnor::Talvero_main_window::print_handler");
  // With no panel shown there is nothing to print.
  if (shown_panel_) shown_panel_->print();
  logging::log_trace() << "done";
}

void Talvero_main_window::start_remote_backup() {
  if (remote_backup_is_configured()) {
    // The hourglass shows while the uploader starts, and books are queued only if it did start.
    const Hourglass_cursor busy;
    uploader_.start();
    if (uploader_.started()) uploader_.add_books_requiring_upload();
    if (uploader_.waiting_for_authority())
      Fl::add_timeout(authority_retry_seconds, timeout_trampoline, &authority_retry_call_);
  } else {
    logging::log_info() << "no remote backup configured";
  }
  // Polled in either case; without a started uploader nothing is ever queued.
  Fl::add_timeout(poll_seconds, timeout_trampoline, &command_in(commands_, Command::remote_backup_poll));
}

// A failure ends the retries: no new timeout is set, and the message waits for the next poll to be
// shown.
void Talvero_main_window::retry_upload_authority() {
  try {
    uploader_.retry_authority();
  } catch (const std::exception& error) {
    // Jobs left by an earlier run could not be cleaned up: this run uploads nothing.
    logging::log_error() << "upload authority: " << error.what();
    uploader_.add_user_message("Problem ved fjernkopiering:\n" + platform::failure_text(error));
    return;
  }
  // Retries continue every ten seconds as long as the uploader still waits.
  if (uploader_.waiting_for_authority())
    Fl::add_timeout(authority_retry_seconds, timeout_trampoline, &authority_retry_call_);
}

void Talvero_main_window::uploader_poll_tick() {
  poll_uploader_problems();
  // Armed anew only now, after the boxes of this poll were closed, so polls never overlap.
  Fl::add_timeout(poll_seconds, timeout_trampoline, &command_in(commands_, Command::remote_backup_poll));
}

void Talvero_main_window::poll_uploader_problems() {
  // Each queued message gets its own error box, shown one after the other within the same poll.
  for (const std::string& message : uploader_.take_user_messages())
    show_error("Problem ved fjernsikkerhedskopiering", message, 10.0);
}

}  // namespace valnor
