#include "talvero_engine/year_end/book_close.h"

#include "platform/file_error_reason.h"
#include "talvero_engine/year_end/opening_entries.h"

#include <algorithm>
#include <stdexcept>

namespace valnor {

namespace {

constexpr const char* after_close_notice =
    "Primoposterne for det ny regnskab er indsat som kladdeposter\n"
    "med bilagsnummer 1 (dette kan du ændre, hvis det ikke er passende for dig)\n"
    "\n"
    "Når du bogfører disse kladdeposter, skal du åbne for posteringer på første dag i\n"
    "regnskabsåret. Dette gør du under \"Indstillinger\"->\"Midlertidige indstillinger\".\n"
    "\n"
    "Det er muligt at postere i det \"gamle\" regnskab, men det kræver, at du ændrer en\n"
    "\"revisorindstilling\" under \"Indstillinger\"->\"Midlertidige indstillinger\".\n";

// Posted lines belong to the journal, which the new book does not take over: lines still
// waiting in the daybook would be lost. A line holding only a voucher number and a date is
// what a fresh daybook row looks like, not a posting.
void check_daybook_is_posted(const Book& book) {
  if (std::ranges::any_of(book.daybook(), &Daybook_entry::has_content))
    throw std::runtime_error(
        "Kassekladden indeholder poster, der ikke er bogførte;\n- du skal bogføre posterne eller slette dem,\n"
        "før du kan afslutte regnskabet");
  if (!book.daybook_vouchers().voucher_list().empty())
    throw std::runtime_error(
        "Kassekladden indeholder bilagsfiler, der ikke er bogførte;\n- du skal bogføre bilagsfilerne eller "
        "slette dem,\nfør du kan afslutte regnskabet");
}

}  // namespace

Book_close::Book_close(Book& closing) : closing_(closing) {
  closing_.get_result_account();
  closing_.get_carried_result_account();
  start_ = add_days(closing_.end_date(), 1);
  closing_.check_not_read_only();
  closing_.check_not_closed();
  check_daybook_is_posted(closing_);
}

std::string Book_close::proposed_name() const { return closing_.compose_new_book_name(); }

Simple_date Book_close::proposed_end_date() const { return subtract_days(add_years(start_, 1), 1); }

bool Book_close::end_date_is_wrong(const Simple_date& end) const { return end.is_valid() && end <= start_; }

std::optional<Book_close_problem> Book_close::check(const std::string& name, const Simple_date& end) const {
  if (!end.is_valid() || end <= start_) return Book_close_problem{Book_close_field::end_date, "Ugyldig slutdato"};
  if (name.empty()) return Book_close_problem{Book_close_field::name, "Det nye regnskab skal have et navn"};
  return std::nullopt;
}

// The new book is made complete in a folder of its own first; then its listing in the index
// and the old book's mark go in place in one change of the data folder. A failure or a crash
// before that change stands leaves no new book and the old one open; from then on both stand.
Book Book_close::close(const std::string& name, const Simple_date& end) {
  if (const std::optional<Book_close_problem> problem = check(name, end))
    throw std::runtime_error(problem->message);
  const Opening_entries opening = opening_entries(closing_, start_);
  const Debtor_settings debtor_settings{closing_.debtor_accounting_is_used(), closing_.get_debtor_account_number(),
                                        closing_.get_next_invoice_number()};
  return Book(closing_.get_user_files(), closing_.backup_settings(), closing_.temporary_settings(), name, start_, end,
              closing_.chart_of_accounts(), closing_.vat_codes(), opening.daybook, closing_.customers(),
              closing_.products(), opening.invoices, debtor_settings, closing_.company_information(), &closing_);
}

// The folder is half changed until the close is finished: the user must hear that what was
// written stands, so that nothing is done twice, and what stopped it, so that it can be mended.
std::string closed_notice(const std::string& closed_name, const Book& next) {
  std::string text = "Regnskabet \"" + closed_name + "\" er nu afsluttet\nog regnskabet \"" + next.name() +
                     "\" er oprettet for næste regnskabsperiode.\n\n";
  if (const std::optional<platform::File_system_error>& left = next.unfinished_data_folder_change())
    text += platform::with_file_error_reason("Afslutningen kunne dog ikke skrives helt færdig: \"" + left->path().string() +
                                       "\" kunne ikke ændres.",
                                   left->code()) +
            "\nAfslutningen står ved magt. Når der igen kan skrives til datamappen, gør du den færdig\n"
            "med \"Filer\"->\"Åbn eksisterende regnskab\".\n\n";
  return text + after_close_notice;
}

}  // namespace valnor
