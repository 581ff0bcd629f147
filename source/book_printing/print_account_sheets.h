#pragma once
// Prints the account sheets of a range of accounts: each sheet laid out in pages of its own,
// with its heading lines, its column headings and "Side n af N" on every page.

#include "printing/text_printer.h"
#include "talvero_engine/ledger/account_sheets_printout.h"

#include <memory>

namespace valnor {

// Takes the printer over and delivers the document (finish) only when every sheet is written.
// Any error gives the document up, so that no partial print job or PDF is left (a PDF being
// replaced keeps its old content), and is passed on; a printout without any sheet fails with
// "Intet at udskrive". Lines are characters_per_line wide, the text and stamp columns
// taking up the room the others leave, each amount column as wide as its longest amount.
void print_account_sheets(const Account_sheets_printout& printout, std::unique_ptr<Text_printer> printer,
                          int characters_per_line);

// The line the printout needs: characters_per_line, or wider where a sheet's amounts need more
// than the text and stamp columns can give up. Computes every sheet.
int account_sheets_line_width(const Account_sheets_printout& printout, int characters_per_line);

}  // namespace valnor
