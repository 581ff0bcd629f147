#include "talvero_gui/selection/account_selection_table_base.h"

#include "core/checks.h"
#include "core/logging.h"
#include "talvero_engine/book/book.h"
#include "talvero_gui/selection/column_kind.h"

#include <exception>
#include <vector>

namespace valnor {

namespace {

// The columns in the order they stand in; a style shows the first five, eight or nine.
enum Column {
  number_column,
  name_column,
  type_column,
  shortcut_column,
  vat_code_column,
  sum_from_column,
  balance_display_column,
  erst_account_column,
  balance_column
};

int column_count(Account_selection_style style) {
  switch (style) {
    case Account_selection_style::select_any_account_with_balance:
      return 9;
    case Account_selection_style::select_any_account:
      return 8;
    default:
      return 5;
  }
}

std::vector<std::string> account_row(const Account_description& account, Account_selection_style style,
                                     const Book* book) {
  std::vector<std::string> texts{account.number().to_text(), account.name(), account_type_text(account.type(), true),
                                 account.shortcut(), account.vat_code()};
  if (style == Account_selection_style::select_postable_account) return texts;
  texts.push_back(account.is_sum_account() ? account.sum_from().to_text() : "");
  texts.push_back(account.show_balance() ? "Ja" : "");
  texts.push_back(account.erst_account_number().to_text());
  if (style == Account_selection_style::select_any_account_with_balance)
    texts.push_back(book->get_balance(Account_or_invoice_number(account.number())).to_signed_text());
  return texts;
}

}  // namespace

Account_selection_table_base::Account_selection_table_base(int x, int y, int w, int h,
                                                           const Account_selection_options& options,
                                                           Expanding_input_table::Style table_style)
    : Selection_table_base(x, y, w, h, column_count(options.style), table_style),
      chart_(options.chart),
      book_(options.bookptr),
      style_(options.style),
      focus_account_(options.focus_account ? options.focus_account : &own_focus_account_) {
  check_precondition(chart_ != nullptr, "Account_selection_table_base", "chart != nullptr");
  check_precondition(!(style_ == Style::select_any_account_with_balance && book_ == nullptr),
                     "Account_selection_table_base",
                     "! ( style == Style::select_any_account_with_balance && bookptr == nullptr )");
  logging::log_debug() << "Account_selection_table_base" << " ctor entry, focus_account " << *focus_account_
                       << ", highlight " << options.highlight;
  row_header(0);
  col_header(1);
  col_resize(1);
  row_resize(0);
  col_resize_min(20);

  const int columns = number_columns();
  set_column_data(number_column, "", "konto", FL_ALIGN_RIGHT, column_chars(Column_kind::account_number), nullptr);
  set_column_data(name_column, "", "navn", FL_ALIGN_LEFT, column_chars(Column_kind::text), nullptr);
  set_column_data(type_column, "", "type", FL_ALIGN_LEFT, column_chars(Column_kind::account_type), nullptr);
  set_column_data(shortcut_column, "", "genvej", FL_ALIGN_LEFT, column_chars(Column_kind::shortcut), nullptr);
  set_column_data(vat_code_column, "moms-", "kode", FL_ALIGN_LEFT, column_chars(Column_kind::vat_code), nullptr);
  if (columns > sum_from_column) {
    set_column_data(sum_from_column, "sum-", "fra", FL_ALIGN_RIGHT, column_chars(Column_kind::account_number), nullptr);
    set_column_data(balance_display_column, "saldo-", "visning", FL_ALIGN_CENTER,
                    column_chars(Column_kind::balance_display), nullptr);
    set_column_data(erst_account_column, "ERST-", "konto", FL_ALIGN_RIGHT, column_chars(Column_kind::account_number),
                    nullptr);
  }
  if (columns > balance_column)
    set_column_data(balance_column, "", "saldo", FL_ALIGN_RIGHT, column_chars(Column_kind::balance), nullptr);
  set_auto_fit_column(name_column);

  populate(options.highlight);
  logging::log_debug() << "Account_selection_table_base" << " ctor exit";
}

void Account_selection_table_base::populate(Account_number highlight) {
  logging::log_debug() << "Account_selection_table::populate( " << highlight << " ), focus_account "
                       << *focus_account_;
  const Account_number start = highlight.is_valid() ? highlight : *focus_account_;
  std::vector<std::vector<std::string>> texts;
  texts.reserve(chart_->account_descriptions().size());
  int chosen = -1;
  for (const auto& [account_number, account] : chart_->account_descriptions()) {
    if (chosen < 0 && start.is_valid() && start <= account_number) chosen = static_cast<int>(texts.size());
    texts.push_back(account_row(account, style_, book_));
  }
  refill(texts, chosen);
  // The caller's variable names the cursor row from the start, not only after the first key.
  if (number_rows() > 0) cursor_moved(cursor_row(), 0);
}

Account_description Account_selection_table_base::account_in_row(int row) const {
  return chart_->find_account(Account_or_invoice_number(Account_number(get_plain_text(row, number_column))));
}

void Account_selection_table_base::cursor_moved(int row, int) {
  *focus_account_ = Account_number(get_plain_text(row, number_column));
}

void Account_selection_table_base::draw_non_edit_cell(int row, int column, int x, int y, int w, int h) {
  try {
    const Account_description account = account_in_row(row);
    const bool apart = style_ == Style::select_postable_account && !account.is_posting_account();
    const bool shown = !apart || (account.type() == Account_type::text && column == name_column);
    draw_list_cell(row, column, x, y, w, h, apart, shown ? get_plain_text(row, column) : std::string());
  } catch (const std::exception& error) {
    report_internal_error("Account_selection_table_base::draw_non_edit_cell", std::string_view(error.what()));
  }
}

}  // namespace valnor
