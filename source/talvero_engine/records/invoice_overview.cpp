#include "talvero_engine/records/invoice_overview.h"

#include <algorithm>
#include <string>

#include "core/checks.h"
#include "core/danish_text.h"

namespace valnor {

namespace {

// Larger balance first; a balance the journal does not know counts as zero, and at equal
// amounts a known balance comes before an unknown one, so a settled invoice precedes one
// that was never posted.
bool larger_balance(const Invoice_overview& a, const Invoice_overview& b) {
  const Money& x = a.open_balance;
  const Money& y = b.open_balance;
  if (x.amount() != y.amount()) return x.amount() > y.amount();
  return x.is_valid() && !y.is_valid();
}

bool number_less(const Invoice_overview& a, const Invoice_overview& b) { return a.number < b.number; }

bool due_date_less(const Invoice_overview& a, const Invoice_overview& b) {
  if (a.due_date != b.due_date) return a.due_date < b.due_date;
  return larger_balance(a, b);
}

}  // namespace

std::string_view sort_order_label(Invoice_order order) {
  switch (order) {
    case Invoice_order::priority:
      return "Prioriteret orden";
    case Invoice_order::number:
      return "Nummerorden";
    case Invoice_order::customer:
      return "Ordnet efter kunde";
    case Invoice_order::balance:
      return "Ordnet efter saldo";
    case Invoice_order::due_date:
      return "Ordnet efter forfaldsdato";
  }
  report_internal_error("sort_order_label", std::string_view("ukendt sorteringsorden"));
}

// An invoice whose due date has passed needs attention before one that is not yet due; that
// follows from ordering by due date, so today's date is not needed.
bool invoice_priority_less(const Invoice_overview& a, const Invoice_overview& b) {
  const bool a_open = !a.open_balance.is_null();
  const bool b_open = !b.open_balance.is_null();
  if (a_open != b_open) return a_open;
  return due_date_less(a, b);
}

void sort_invoice_overview(std::vector<Invoice_overview>& rows, Invoice_order order) {
  switch (order) {
    case Invoice_order::priority:
      std::sort(rows.begin(), rows.end(), invoice_priority_less);
      return;
    case Invoice_order::number:
      std::sort(rows.begin(), rows.end(), number_less);
      return;
    case Invoice_order::customer:
      // Many invoices share a customer, whose name is then collated once.
      sort_in_danish_order(rows, [](const Invoice_overview& row) -> const std::string& { return row.customer_name; },
                           larger_balance);
      return;
    case Invoice_order::balance:
      std::sort(rows.begin(), rows.end(), larger_balance);
      return;
    case Invoice_order::due_date:
      std::sort(rows.begin(), rows.end(), due_date_less);
      return;
  }
  report_internal_error("sort_invoice_overview", std::string_view("ukendt sorteringsorden"));
}

Invoice_number invoice_to_show_for_customer(const std::vector<Invoice_overview>& rows,
                                            const std::string& customer_uuid) {
  const auto customers = [&](const Invoice_overview& row) { return row.customer_uuid == customer_uuid; };
  const auto open = std::find_if(rows.begin(), rows.end(), [&](const Invoice_overview& row) {
    return customers(row) && !row.open_balance.is_null();
  });
  if (open != rows.end()) return open->number;
  const auto first = std::find_if(rows.begin(), rows.end(), customers);
  return first != rows.end() ? first->number : Invoice_number();
}

}  // namespace valnor
