// The main window's views: the show_* family, leaving a view, dropping the book and the
// memory of the previous view behind the Escape key.

#include "talvero_gui/shell/talvero_main_window.h"

#include "core/checks.h"
#include "core/fatal_internal_error.h"
#include "core/function_trace.h"
#include "core/logging.h"
#include "platform/file_error_reason.h"
#include "talvero_gui/shell/book_list_panel.h"
#include "talvero_gui/shell/handler_failure.h"
#include "talvero_gui/shell/view_titles.h"
#include "ui_toolkit/dialogues/message_boxes.h"
#include "ui_toolkit/style/ui_style.h"
#include "ui_toolkit/widgets/widget_factory.h"
#include "ui_toolkit/windows/modal_run.h"
#include "ui_toolkit/windows/panel.h"
#include "ui_toolkit/windows/still_picture.h"
#include "ui_toolkit/windows/tab_corrected_group.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <exception>
#include <string>
#include <utility>

namespace valnor {

namespace {

// Widgets made while it lives go into the client area; afterwards no group is current, so
// nothing made later lands in the window by accident.
class Building_in {
public:
  // Makes the client area the current group, so widgets made from here on become its children.
  Building_in(Fl_Group& client_area, Fl_Group& window) : client_area_(client_area), window_(window) {
    client_area_.begin();
  }
  ~Building_in() {
    client_area_.end();
    window_.end();
  }
  Building_in(const Building_in&) = delete;
  Building_in& operator=(const Building_in&) = delete;

private:
  Fl_Group& client_area_;
  Fl_Group& window_;
};

// Fails the precondition, named after the calling function, when no valid book is open.
void check_book(const Book& book, std::string_view function) {
  check_precondition(book.is_valid(), function, "book.is_valid()");
}

}  // namespace

// The book list is always offered; every other kind only when a builder is installed for it.
bool Talvero_main_window::offers(Now_showing_type kind) const {
  return kind == Now_showing_type::select || installed_view(kind) != nullptr;
}

// Steps in order: the book and the builder are checked, then the old view is saved and removed. If
// the view refuses to save, the method returns with nothing changed and prepare never runs.
// prepare runs after the old view is gone and before the build, so the contexts it sets are the
// ones the builder reads.
void Talvero_main_window::show_view(Now_showing_type kind, std::string_view function,
                                    const std::function<void()>& prepare) {
  check_book(book_, function);
  const View_builder* build = installed_view(kind);
  check_precondition(build != nullptr, function, "installed_view(kind) != nullptr");
  if (!leave_current_view()) return;
  if (prepare) prepare();
  build_panel(kind, *build);
}

// The builder creates the panel while the client area is current; it must return a child of that
// area. The panel takes the style's font, size and colour and resizes with the area. shown_panel_
// and the kind are set before the panel is told it is shown.
void Talvero_main_window::build_panel(Now_showing_type kind, const View_builder& build) {
  Panel* panel = nullptr;
  {
    const Building_in building(*client_area_, *this);
    panel = build(view_host_);
    check_postcondition(panel != nullptr && panel->parent() == client_area_, "build_panel",
                        "the panel is a child of the client area");
    const Ui_style& style = ui_style();
    panel->labelfont(style.font);
    panel->labelsize(style.font_size);
    panel->labelcolor(rgb_to_fl_color(style.foreground));
    client_area_->resizable(panel);
  }
  shown_panel_ = panel;
  now_showing(kind);
  // The boxes run the event loop, which may replace the view meanwhile.
  Fl_Widget_Tracker shown(panel);
  panel->tell_when_shown();
  // Focus is given only if the panel survived the event loop run by tell_when_shown.
  if (shown.exists()) panel->focus_when_shown();
}

void Talvero_main_window::show_metadata() {
  Function_trace trace("valnor::Talvero_main_window::show_metadata");
  // Without a book this only logs and keeps the current view, instead of failing the precondition
  // in show_view.
  if (!book_.is_valid()) {
    logging::log_error() << "show_metadata: book not valid!";
    return;
  }
  show_view(Now_showing_type::metadata, "show_metadata");
}

void Talvero_main_window::show_daybook() {
  Function_trace trace("valnor::Talvero_main_window::show_daybook");
  logging::log_debug() << "entry";
  show_view(Now_showing_type::daybook, "show_daybook");
  logging::log_debug() << "exit";
}

void Talvero_main_window::show_layout() {
  Function_trace trace("valnor::Talvero_main_window::show_layout");
  show_view(Now_showing_type::layout, "show_layout");
}

void Talvero_main_window::show_journal(Transaction_or_invoice_number number) {
  Function_trace trace("valnor::Talvero_main_window::show_journal");
  show_view(Now_showing_type::journal, "show_journal", [this, number] {
    // An unset number brings the journal back as it was left.
    if (number.is_valid()) {
      Journal_panel_context context;
      context.sort_order = Journal_panel_context::Sort_order::voucher_order;
      context.voucher_number = number;
      contexts_.journal = context;
    }
  });
}

void Talvero_main_window::show_account() {
  Function_trace trace("valnor::Talvero_main_window::show_account");
  show_view(Now_showing_type::account, "show_account");
}

void Talvero_main_window::show_specific_account(Account_number account) {
  // The context is set before show_account, so the account sheet builder opens at this account.
  contexts_.account_sheet = Account_sheet_context(Account_or_invoice_number(account));
  show_account();
}

void Talvero_main_window::show_vat_codes() {
  Function_trace trace("valnor::Talvero_main_window::show_vat_codes");
  show_view(Now_showing_type::vat_codes, "show_vat_codes");
}

void Talvero_main_window::show_balance() {
  Function_trace trace("valnor::Talvero_main_window::show_balance");
  show_view(Now_showing_type::balance, "show_balance");
}

void Talvero_main_window::show_transaction_numbers() {
  Function_trace trace("valnor::Talvero_main_window::show_transaction_numbers");
  show_view(Now_showing_type::transaction_numbers, "show_transaction_numbers");
}

void Talvero_main_window::show_vouchers(Transaction_or_invoice_number number) {
  Function_trace trace("valnor::Talvero_main_window::show_vouchers");
  // voucher_to_show_ is set only once the old view is gone; show_all_vouchers passes an unset
  // number.
  show_view(Now_showing_type::vouchers, "show_vouchers", [this, number] { voucher_to_show_ = number; });
}

void Talvero_main_window::show_all_vouchers() {
  Function_trace trace("valnor::Talvero_main_window::show_all_vouchers");
  show_vouchers(Transaction_or_invoice_number());
}

void Talvero_main_window::show_customers() {
  Function_trace trace("valnor::Talvero_main_window::show_customers");
  show_view(Now_showing_type::customers, "show_customers");
}

void Talvero_main_window::show_customer(std::string customer_id) {
  Function_trace trace("valnor::Talvero_main_window::show_customer");
  // The book is checked before the context changes, so a failed check leaves the contexts as they
  // were.
  check_book(book_, "show_customer");
  contexts_.customer_list_id = std::move(customer_id);
  show_customers();
}

void Talvero_main_window::show_customer_account_sheet() {
  Function_trace trace("valnor::Talvero_main_window::show_customer_account_sheet");
  show_view(Now_showing_type::customer_account_sheet, "show_customer_account_sheet");
}

void Talvero_main_window::show_specific_customer_account_sheet(std::string customer_id) {
  Function_trace trace("valnor::Talvero_main_window::show_specific_customer_account_sheet");
  check_book(book_, "show_specific_customer_account_sheet");
  contexts_.account_sheet_customer_id = std::move(customer_id);
  show_customer_account_sheet();
}

void Talvero_main_window::show_products() {
  Function_trace trace("valnor::Talvero_main_window::show_products");
  show_view(Now_showing_type::products, "show_products");
}

void Talvero_main_window::show_invoices() {
  Function_trace trace("valnor::Talvero_main_window::show_invoices");
  show_view(Now_showing_type::invoices, "show_invoices");
}

void Talvero_main_window::show_invoices_customer(std::string customer_id) {
  Function_trace trace("valnor::Talvero_main_window::show_invoices_customer");
  check_book(book_, "show_invoices_customer");
  // The invoice to show is chosen from the book's invoices with balances for this customer, and
  // the list is ordered by customer.
  contexts_.invoices = {Invoice_order::customer,
                        invoice_to_show_for_customer(book_.get_invoices_with_balances(), customer_id), true};
  show_invoices();
}

void Talvero_main_window::show_specific_invoice(Invoice_number invoice) {
  Function_trace trace("valnor::Talvero_main_window::show_specific_invoice");
  contexts_.invoices = {Invoice_order::number, invoice, true};
  show_invoices();
}

void Talvero_main_window::show_previous() {
  Function_trace trace("valnor::Talvero_main_window::show_previous");
  // previously_showing_ is cleared first. If the switch succeeds, leave_current_view records the
  // view just left, so Escape goes back again. Example: journal shown with daybook as previous;
  // afterwards the daybook is shown and the journal is previous.
  const Now_showing_type previous = previously_showing_;
  if (previous == Now_showing_type::none) return;
  previously_showing_ = Now_showing_type::none;
  show_kind(previous);
  // The view stayed, because the daybook's lines could not be saved: Escape still knows
  // where it would go.
  if (showing_ != previous) previously_showing_ = previous;
}

// Journal and vouchers are rebuilt with unset numbers, so the journal keeps its context and
// vouchers show all. none, or any kind without a case, ends in a fatal internal error.
void Talvero_main_window::show_kind(Now_showing_type kind) {
  switch (kind) {
    case Now_showing_type::select: return show_book_select();
    case Now_showing_type::metadata: return show_metadata();
    case Now_showing_type::daybook: return show_daybook();
    case Now_showing_type::layout: return show_layout();
    case Now_showing_type::journal: return show_journal(Transaction_or_invoice_number());
    case Now_showing_type::account: return show_account();
    case Now_showing_type::vat_codes: return show_vat_codes();
    case Now_showing_type::balance: return show_balance();
    case Now_showing_type::transaction_numbers: return show_transaction_numbers();
    case Now_showing_type::vouchers: return show_all_vouchers();
    case Now_showing_type::customers: return show_customers();
    case Now_showing_type::customer_account_sheet: return show_customer_account_sheet();
    case Now_showing_type::products: return show_products();
    case Now_showing_type::invoices: return show_invoices();
    case Now_showing_type::none: break;
  }
  fatal_internal_error("Talvero_main_window::show_previous(): " + std::string(now_showing_text(kind)));
}

// A refused save returns false with the view, the kind and previously_showing_ untouched.
// Otherwise the kind is remembered for Escape, and removing the widgets empties the title and sets
// the kind to none.
bool Talvero_main_window::leave_current_view() {
  Function_trace trace("valnor::Talvero_main_window::leave_current_view");
  logging::log_trace() << "leaving " << now_showing_text(showing_);
  if (!save_shown_view()) return false;
  previously_showing_ = showing_;
  remove_client_area_widgets();
  fl_cursor(FL_CURSOR_DEFAULT);
  redraw();
  return true;
}

// The view goes, as it does for every change of view, before the dialogue can change the book
// it draws from; what the user sees of it is a picture, and the view's kind, the title and the
// menu stay as they were.
bool Talvero_main_window::leave_view_for_dialogue() {
  Function_trace trace("valnor::Talvero_main_window::leave_view_for_dialogue");
  logging::log_trace() << "leaving " << now_showing_text(showing_) << " for a dialogue";
  if (!save_shown_view()) return false;
  // The picture is taken before the client area is cleared; the still picture covers the whole
  // client area. previously_showing_ is left unchanged.
  Picture picture = picture_of(*client_area_);
  clear_client_area();
  {
    const Building_in building(*client_area_, *this);
    add_widget<Still_picture>(client_area_->x(), client_area_->y(), client_area_->w(), client_area_->h(),
                              std::move(picture));
  }
  fl_cursor(FL_CURSOR_DEFAULT);
  return true;
}

void Talvero_main_window::show_view_again() {
  Function_trace trace("valnor::Talvero_main_window::show_view_again");
  // After clear_client_area shown_panel_ is null, so rebuilding always gets past the save.
  // leave_current_view would overwrite previously_showing_, so the earlier value is kept here and
  // restored.
  const Now_showing_type previous = previously_showing_;
  switch (showing_) {
    // No view to rebuild: only the still picture is removed.
    case Now_showing_type::none: remove_client_area_widgets(); break;
    case Now_showing_type::select: show_book_select(); break;
    // Built as it was left: the journal in its order, the voucher files of the same voucher.
    default: show_view(showing_, "show_view_again"); break;
  }
  previously_showing_ = previous;
}

// If the shown view refuses to save, the dialogue never runs.
void Talvero_main_window::run_dialogue_over_view(const std::function<void()>& dialogue) {
  if (!leave_view_for_dialogue()) return;
  dialogue();
  show_view_again();
}

bool Talvero_main_window::save_shown_view(Failure failure) {
  // With no panel shown there is nothing to save, which counts as success.
  if (!shown_panel_) return true;
  try {
    shown_panel_->save_before_leaving();
  } catch (const Panel::not_saved& refusal) {
    // Leaving now would destroy what the book did not take: the view stays, and the user can
    // mend the fault and try again.
    logging::log_error() << "View not saved: " << refusal.what();
    // With Failure::only_logged the refusal goes only to the log.
    if (failure == Failure::told) show_error(refusal.title(), refusal.what());
    return false;
  }
  return true;
}

void Talvero_main_window::remove_client_area_widgets() {
  Function_trace trace("valnor::Talvero_main_window::remove_client_area_widgets");
  clear_client_area();
  copy_label(empty_window_title);
  showing_ = Now_showing_type::none;
}

void Talvero_main_window::clear_client_area() {
  // Fl_Group::clear deletes the children, so the pointers to the book list and the shown panel are
  // nulled, or they would dangle.
  client_area_->clear();
  client_area_->redraw();
  book_list_ = nullptr;
  shown_panel_ = nullptr;
}

void Talvero_main_window::drop_current_book() {
  Function_trace trace("valnor::Talvero_main_window::drop_current_book");
  if (book_.is_valid()) {
    const std::string name = book_.name();
    if (book_.changed()) {
      // A changed book is queued for remote backup only while the uploader runs. A queueing
      // failure becomes a user message, and the name is still recorded in changed_books_ for the
      // automatic backup at shut-down.
      if (uploader_.started()) {
        try {
          uploader_.add(book_);
        } catch (const std::exception& error) {
          // The book itself is saved; only its remote copy waits for another start.
          logging::log_error() << "drop_current_book, upload of " << name << " not queued: " << error.what();
          uploader_.add_user_message("Regnskabet '" + name + "' kan ikke fjernsikkerhedskopieres:\n" +
                                     platform::failure_text(error));
        }
      }
      changed_books_.insert(name);
      logging::log_debug() << "drop_current_book, added: " << name;
    } else {
      logging::log_debug() << "drop_current_book, did NOT add " << name;
    }
  }
  // The contexts and the Escape target are reset with the book, so no view of the dropped book can
  // be brought back.
  book_ = Book();
  contexts_ = View_contexts();
  previously_showing_ = Now_showing_type::none;
}

void Talvero_main_window::now_showing(Now_showing_type kind) {
  Function_trace trace("valnor::Talvero_main_window::now_showing");
  logging::log_trace() << "now showing " << now_showing_text(kind);
  showing_ = kind;
  adapt_menu(kind);
}

void Talvero_main_window::show_book_select(Failure failure) {
  Function_trace trace("valnor::Talvero_main_window::show_book_select");
  // Reading the list finishes a change of the data folder that was cut off. One that cannot
  // be finished (a file that cannot be written) leaves the books half changed, so no list is
  // shown, and no book can be opened, until it is; "Åbn eksisterende regnskab" tries again.
  std::vector<std::string> names;
  // The list is read before the view is left. A failure under Failure::told is shown by
  // run_guarded; otherwise it is only logged.
  const auto list = [&] { names = user_files_.get_book_names(); };
  bool listed = true;
  if (failure == Failure::told) {
    listed = run_guarded({"Regnskaberne kan ikke vises", "Listen over regnskaber kunne ikke læses:\n"}, list);
  } else {
    try {
      list();
    } catch (const std::exception& error) {
      logging::log_error() << "Regnskaberne kan ikke vises: " << error.what();
      listed = false;
    }
  }
  // A view that refuses to save keeps both the view and the book.
  if (!leave_current_view()) return;
  drop_current_book();
  // An unreadable list leaves the client area empty with kind none.
  if (!listed) {
    now_showing(Now_showing_type::none);
    return;
  }
  // The builder ignores the view host. The panel is created inside the client area's current
  // group, and book_list_ keeps it for book_select_table.
  build_panel(Now_showing_type::select, [this, &names](View_host&) -> Panel* {
    book_list_ = new Book_list_panel(names, commands_);
    return book_list_;
  });
}

void Talvero_main_window::show_daybook_or_book_list() {
  // A book opened or made by a handler leads to its daybook; otherwise the book list is shown.
  if (book_.is_valid())
    show_daybook();
  else
    show_book_select();
}

Simple_selection_table* Talvero_main_window::book_select_table() const {
  // Null whenever the book list is not shown, because clear_client_area nulls book_list_.
  return book_list_ ? &book_list_->table() : nullptr;
}

void Talvero_main_window::run_menu_dialogue(const Installed_menu_dialogue& dialogue) {
  Function_trace trace("valnor::Talvero_main_window::run_menu_dialogue");
  // The check runs first, so the dialogue opens only with a book. Only dialogues marked as
  // changing the book take the view away and rebuild it; the others run over the live view.
  check_book(book_, "run_menu_dialogue");
  const auto run = [this, &dialogue] {
    const Modal_scope scope;
    dialogue.run(view_host_);
  };
  if (dialogue.effect == Dialogue_effect::changes_book)
    run_dialogue_over_view(run);
  else
    run();
}

}  // namespace valnor
