/*
 * Sets each column's headings, alignment and width from a fixed list, in the column order of
 * Chart_of_accounts_rows. The list's length is tied to that order at compile time. Only the name
 * column gets a negative width, so it shares the room the others leave.
 */
#include "talvero_gui/ledger/chart_of_accounts_columns.h"

#include "talvero_engine/ledger/chart_of_accounts_rows.h"
#include "ui_toolkit/style/column_kind.h"
#include "ui_toolkit/tables/expanding_input_table.h"

#include <cstdlib>
#include <iterator>

namespace valnor {

void set_chart_of_accounts_columns(Expanding_input_table& table) {
  using Rows = Chart_of_accounts_rows;
  struct Column {
    const char* top;
    const char* bottom;
    Fl_Align alignment;
    Column_kind width;
  };
  static const Column columns[] = {
      {"", "konto", FL_ALIGN_RIGHT, Column_kind::account_number},
      {"", "navn", FL_ALIGN_LEFT, Column_kind::text},
      {"", "type", FL_ALIGN_LEFT, Column_kind::account_type},
      {"", "genvej", FL_ALIGN_LEFT, Column_kind::shortcut},
      {"moms-", "kode", FL_ALIGN_LEFT, Column_kind::vat_code},
      {"sum-", "fra", FL_ALIGN_RIGHT, Column_kind::account_number},
      {"saldo-", "visning", FL_ALIGN_CENTER, Column_kind::balance_display},
      {"ERST-", "konto", FL_ALIGN_RIGHT, Column_kind::account_number},
      {"", "saldo", FL_ALIGN_RIGHT, Column_kind::balance},
  };
  // The list must end at the balance column; a change to the rows' columns breaks the build until
  // this list follows.
  static_assert(std::size(columns) == Rows::balance_column + 1);
  // The style lets several of these kinds fit themselves; here the name alone takes the room.
  for (int column = 0; column < table.number_columns(); ++column) {
    const Column& c = columns[column];
    // The style's value may already be negative for kinds that fit themselves; abs makes every
    // column fixed except the name.
    const int width = std::abs(column_chars(c.width));
    table.set_column_data(column, c.top, c.bottom, c.alignment, column == Rows::name_column ? -width : width, nullptr);
  }
}

}  // namespace valnor
