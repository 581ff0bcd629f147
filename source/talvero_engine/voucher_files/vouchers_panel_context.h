#pragma once
// What the posted voucher files view remembers between two showings: the main window owns
// one, hands it to each new view by reference, and puts it back to this default when the
// book is dropped.

#include "core/transaction_or_invoice_number.h"

namespace valnor {

struct Vouchers_panel_context {
  // When set, the list opens on the first file of this voucher; moving the cursor clears it.
  Transaction_or_invoice_number transaction_number;
  // The cell the user last moved the cursor to.
  int cursor_row = 0;
  int cursor_column = 0;
};

}  // namespace valnor
