#pragma once
// What the daybook proposes as the user types: the voucher number and date of a new line,
// and the next or previous voucher number or date that F5 and shift+F5 step to.

#include "core/bounded_int.h"
#include "core/simple_date.h"

#include <optional>

namespace valnor {

class Book;
class Journal;

// The first number from the given one upward that no journal entry carries; unset when the
// search passes 99999999 or starts unset.
Transaction_number next_free_transaction_number(const Journal& journal, Transaction_number number);

struct New_line_proposal {
  Transaction_number number;
  Simple_date date;
};

// A new last line continues from the line above (its voucher number and date where they are
// valid; pass unset and the zero date otherwise, and for the first line), else from the
// journal's last voucher and latest posting date, else from number 1 and the book's first
// day. While the lines above are in balance the voucher is done, and the next free number
// follows; otherwise the open voucher goes on under its number.
New_line_proposal propose_new_line(const Book& book, Transaction_number above_number, Simple_date above_date,
                                   bool in_balance);

// The number one step up or down; unset past either end of the range.
Transaction_number stepped_transaction_number(Transaction_number number, int step);

// The date some days on, or nothing when that leaves the years a date can hold.
std::optional<Simple_date> stepped_date(Simple_date date, int days);

}  // namespace valnor
