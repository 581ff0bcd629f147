/*
 * Wraps the book's daybook check and commit for the daybook view. check_with_explanations runs the
 * check and throws the three errors the user may allow again, each with a hint added. post_daybook
 * calls it only for a closed book; there post_close_lines turns the checked postings into lines
 * dated the day after the period ends, and these go to the commit together with the typed lines
 * and the book's voucher files. posted_voucher_files_footer then lists the files the commit moved.
 */
#include "talvero_engine/daybook/daybook_posting.h"

#include "core/message_builder.h"
#include "talvero_engine/book/book.h"

#include <stdexcept>

namespace valnor {

namespace {

[[noreturn]] void explain(const std::exception& error, const char* explanation) {
  // The hint is appended to the check's own message, so that message, with any line number it
  // names, still comes first.
  throw std::runtime_error(std::string(error.what()) + explanation);
}

// The amount's side as a daybook line writes it: a zero goes to the debit side.
void put_amount(Daybook_entry& line, const Money& amount) {
  // Only a negative amount goes to the credit side, as its absolute value; zero and positive
  // amounts go to debit, and the other field is left untouched.
  if (amount.is_negative())
    line.fra_kredit = amount.absolute_value().to_text(false);
  else
    line.til_debet = amount.to_text(false);
}

}  // namespace

std::vector<Posting> check_with_explanations(const Book& book, const std::vector<Daybook_entry>& lines,
                                             std::ostream* warnings) {
  try {
    return book.check_daybook(lines, warnings);
  } catch (const Journal::transaction_number_reused& error) {
    explain(error,
            "\nDet er oftest en fejl at lave nye posteringer for et eksisterende bilag.\n"
            "Hvis du ved, hvad du gør, kan du åbne for denne type posteringer\n"
            "under menupunktet \"Indstillinger\" -> \"Midlertidige indstillinger\".");
  } catch (const Journal::first_day_last_day_error& error) {
    explain(error,
            "\nPosteringer på regnskabsårets første og sidste dag bør forbeholdes\n"
            "revisor til brug for primo- og ultimoposteringer.\n"
            "Hvis du vil postere på en af disse dage, kan du åbne for dette\n"
            "under menupunktet \"Indstillinger\" -> \"Midlertidige indstillinger\"");
  } catch (const Journal::late_entry& error) {
    explain(error,
            "\n\nBogføring af et bilag skal ske snarest muligt!\n"
            "Du kan åbne for bogføring af \"ældre\" bilag under\n"
            "\"Indstillinger\" -> \"Midlertidige indstillinger\"");
  }
}

std::vector<Daybook_entry> post_close_lines(const Book& book, const std::vector<Posting>& postings) {
  // Looked up once; every posting below on an operating account is redirected to this account.
  const Account_number carried = book.get_carried_result_account().number();
  // The day after the period's end date, so an end date on the last day of December gives the
  // first of January.
  const Simple_date first_day = add_days(book.end_date(), 1);
  std::vector<Daybook_entry> lines;
  lines.reserve(postings.size());
  for (const Posting& posting : postings) {
    std::string account;
    if (posting.account.is_invoice()) {
      // The next period's book refuses postings on its debtor control account; the invoice
      // itself takes them there.
      account = posting.account.to_text();
    } else {
      const Account_description found = book.chart_of_accounts().find_account(posting.account);
      // One missing account stops the whole conversion, and post_daybook then commits nothing.
      if (!found.is_valid())
        throw std::runtime_error(Message_builder() << "Konto " << posting.account.to_text()
                                                   << " findes ikke i kontoplanen");
      account = (found.is_operating_account() ? carried : found.number()).to_text();
    }
    Daybook_entry line;
    line.bilag = "1";
    line.dato = first_day.to_iso_text();
    line.tekst = posting.text;
    line.konto = std::move(account);
    put_amount(line, posting.amount);
    lines.push_back(std::move(line));
  }
  return lines;
}

void post_daybook(Book& book, const std::vector<Daybook_entry>& lines, bool& posted, Daybook_voucher_set& moved) {
  // Cleared first, so a throw from the check or the conversion leaves it false.
  posted = false;
  std::vector<Daybook_entry> carried_over;
  // The check's warnings are dropped here (nullptr). Its errors escape before the commit, so in a
  // closed book a failing line stops every line from being posted.
  if (book.closed()) carried_over = post_close_lines(book, check_with_explanations(book, lines, nullptr));
  book.commit_daybook_and_vouchers(lines, book.daybook_vouchers(), posted, moved, carried_over);
}

std::string posted_voucher_files_footer(const Daybook_voucher_set& moved) {
  // When no file moved, the result is an empty string rather than a heading with nothing under it.
  if (moved.empty()) return {};
  std::string footer = "\nBilagsfiler:\n";
  for (const Daybook_voucher_record& record : moved)
    footer += "bilag " + record.transaction_number.to_text() + ", fil \"" + record.original_filename.string() + "\"\n";
  return footer;
}

}  // namespace valnor
