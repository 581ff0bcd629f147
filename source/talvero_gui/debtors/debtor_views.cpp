/*
 * Registers the debtor side of the program with the view catalogue. It installs a factory for each
 * of the customers, customer account sheet, invoices and products views, and each factory makes a
 * new panel on the given host. It also installs the two invoice dialogues as menu commands.
 */
#include "talvero_gui/debtors/debtor_views.h"

#include "talvero_gui/debtors/customer_account_sheet_panel.h"
#include "talvero_gui/debtors/customers_panel.h"
#include "talvero_gui/debtors/invoices_panel.h"
#include "talvero_gui/debtors/new_invoice_dialogue.h"
#include "talvero_gui/debtors/products_panel.h"
#include "talvero_gui/debtors/record_invoice_dialogue.h"
#include "talvero_gui/shell/view_catalogue.h"

namespace valnor {

void install_debtor_views() {
  install_view(Now_showing_type::customers, [](View_host& host) -> Panel* { return new Customers_panel(host); });
  install_view(Now_showing_type::customer_account_sheet,
               [](View_host& host) -> Panel* { return new Customer_account_sheet_panel(host); });
  install_view(Now_showing_type::invoices, [](View_host& host) -> Panel* { return new Invoices_panel(host); });
  install_view(Now_showing_type::products, [](View_host& host) -> Panel* { return new Products_panel(host); });
  // Menu dialogues run on the host and make no panel; only the views above hand back a Panel.
  install_menu_dialogue(Command::issue_invoice, [](View_host& host) { run_new_invoice_dialogue(host); });
  install_menu_dialogue(Command::record_invoice, [](View_host& host) { run_record_invoice_dialogue(host); });
}

}  // namespace valnor
