#pragma once
// The rows of the invoice overview with their open balances, the orders they can be shown in,
// and the invoice to show first for a customer.

#include <string>
#include <string_view>
#include <vector>

#include "core/invoice_number.h"
#include "core/money.h"
#include "core/simple_date.h"

namespace valnor {

struct Invoice_overview {
  std::string customer_uuid;
  // Empty when the customer register has no customer with that uuid.
  std::string customer_name;
  Invoice_number number;
  Simple_date invoice_date;
  Simple_date due_date;
  Money total;
  // The journal balance of the invoice number: not valid when the journal has no entry on it,
  // a valid zero when the invoice is settled.
  Money open_balance;
};

// The orders the invoices can be listed in; the values are stored and listed in this order.
enum class Invoice_order { priority = 0, number = 1, customer = 2, balance = 3, due_date = 4 };

// What the invoices panel shows for the order, "Prioriteret orden" and so on.
std::string_view sort_order_label(Invoice_order order);

// Open invoices first, then earlier due date, then larger open balance.
bool invoice_priority_less(const Invoice_overview& a, const Invoice_overview& b);

// Sorts in place by the order's comparator. Rows that the order finds equal come out in no
// particular order.
void sort_invoice_overview(std::vector<Invoice_overview>& rows, Invoice_order order);

// The first row of the customer (exact uuid) with an open balance other than zero, else the
// customer's first row; unset when the customer has none. Given the rows in number order this
// is the lowest-numbered open invoice, else the lowest-numbered invoice.
Invoice_number invoice_to_show_for_customer(const std::vector<Invoice_overview>& rows, const std::string& customer_uuid);

}  // namespace valnor
