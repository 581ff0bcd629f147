#pragma once
// Posting the daybook as the daybook view does it: the check with the explanations of the
// three errors the user may allow, the post-close lines of a closed book, the commit, and
// the list of the voucher files that moved, for the printout of the posted lines.

#include "talvero_engine/book/posting.h"
#include "talvero_engine/records/daybook_entry.h"
#include "talvero_engine/vouchers/daybook_voucher_record.h"

#include <ostream>
#include <string>
#include <vector>

namespace valnor {

class Book;

// The book's check of the lines with its own voucher files. A reused voucher number, a
// posting on the period's first or last day and a late voucher are thrown again as
// std::runtime_error, their message followed by where the user may allow them; every other
// error passes unchanged, Journal::daybook_error with its line.
std::vector<Posting> check_with_explanations(const Book& book, const std::vector<Daybook_entry>& lines,
                                             std::ostream* warnings);

// The lines that carry a posting in a closed book over to the next period: one per posting,
// voucher "1", the next period's first day, and the account itself for a balance account,
// the carried result account for an income or expense account. A posting on an invoice is
// carried on the invoice's number, as the year-end close carries an open invoice: the next
// period's book takes the invoice into its own list with the posting. Throws
// std::runtime_error when an account is missing, before anything is posted.
std::vector<Daybook_entry> post_close_lines(const Book& book, const std::vector<Posting>& postings);

// Posts the lines with the book's own voucher files. In a closed book the lines are checked
// and converted first, and their post-close lines are kept together with the posting, in one
// change (of the data folder, when the following books take invoices). posted is set once the
// posting stands (also when moving the voucher files then failed, which throws); moved
// receives the voucher files that moved.
void post_daybook(Book& book, const std::vector<Daybook_entry>& lines, bool& posted, Daybook_voucher_set& moved);

// "\nBilagsfiler:\n" and one line "bilag <n>, fil \"<name>\"" for every moved file; empty
// when none moved.
std::string posted_voucher_files_footer(const Daybook_voucher_set& moved);

}  // namespace valnor
