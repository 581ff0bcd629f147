/*
 * Maps the kind of view on screen to the main window's title, building a book view's title from
 * the book's name and the view's Danish heading.
 */
#include "talvero_gui/shell/view_titles.h"

namespace valnor {

namespace {

// The result always has a value; the optional type only lets the switch return it directly. For a
// book named "Firma" and the daybook this gives "Talvero - Firma - Kassekladde".
std::optional<std::string> book_view_title(const std::string& book_name, const char* view) {
  return "Talvero - " + book_name + " - " + view;
}

}  // namespace

std::optional<std::string> view_title(Now_showing_type kind, const std::string& book_name) {
  switch (kind) {
    case Now_showing_type::none: return empty_window_title;
    case Now_showing_type::select: return "Talvero - Vælg regnskab";
    case Now_showing_type::metadata: return book_view_title(book_name, "Stamdata");
    case Now_showing_type::daybook: return book_view_title(book_name, "Kassekladde");
    case Now_showing_type::layout: return book_view_title(book_name, "Kontoplan");
    case Now_showing_type::vat_codes: return book_view_title(book_name, "Momskoder");
    case Now_showing_type::transaction_numbers:
      return book_view_title(book_name, "Oversigt over anvendte bilags- og fakturanumre");
    case Now_showing_type::vouchers: return book_view_title(book_name, "Bilagsfiler");
    case Now_showing_type::customers: return book_view_title(book_name, "Kunder");
    case Now_showing_type::customer_account_sheet: return book_view_title(book_name, "Kundekonto");
    case Now_showing_type::products: return book_view_title(book_name, "Varer");
    case Now_showing_type::invoices: return book_view_title(book_name, "Fakturaer/Kreditnotaer");
    // These three kinds fall through to the nullopt below, so the view sets the title itself.
    case Now_showing_type::journal:
    case Now_showing_type::account:
    case Now_showing_type::balance:
      break;
  }
  // Also reached by a value outside the listed enumerators, since the switch has no default.
  return std::nullopt;
}

}  // namespace valnor
