#pragma once
// The last steps that bring a checked invoice or credit note into the book with its voucher
// files, shared by the invoices the program issues and those it records.

#include <filesystem>

#include "talvero_engine/invoicing/invoice_checks.h"
#include "talvero_engine/invoicing/invoice_draft.h"

namespace valnor {

class Book;
class Daybook_vouchers;

// Copies the document (when a path is given) and the attached files under the invoice's
// number into a voucher list in a folder made for this attempt, asks about double postings,
// runs the book's check and posts: the journal texts say "udstedt til" when issued, else
// "registreret for". The attached list and its files are left as they are, and the
// attempt's folder is removed whatever happens, so a refusal or a failure loses nothing and
// the next attempt starts afresh. The draft must have passed check_header.
void post_invoice(Book& book, const Invoice_draft& draft, const std::filesystem::path& document,
                  const Daybook_vouchers& attached, bool issued, const Confirm& confirm);

// Empties the attached list once the invoice is posted with copies of its files. A file that
// cannot be removed is only clutter in the temporary folder, logged, and must not make a
// posted invoice look refused.
void clear_attached_files(Daybook_vouchers& attached) noexcept;

}  // namespace valnor
