#pragma once
// What the daybook's table shows of a line besides what each field's check says: the VAT
// code a typed account brings, the mark of a line whose voucher has files attached, and the
// inverted date that lies after today.

#include "core/row_source.h"
#include "core/simple_date.h"

#include <string>

namespace valnor {

class Book;

// The VAT code of the account the text names (by number, name or shortcut); empty when it
// names none, so an emptied account takes its code away.
std::string vat_code_brought_by(const Book& book, const std::string& account_text);

// The line's text is marked when its voucher number names a voucher with files attached.
Cell_role text_role(const Book& book, const std::string& voucher_text);

// A date after today stands out inverted; any other text, a date or not, is normal.
Cell_role date_role(const std::string& date_text, Simple_date today);

}  // namespace valnor
