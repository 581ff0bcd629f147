// The journal's file, "posteringer.csv": reading it, from a stream or in one pass with its
// checksum, and writing it.

#include "talvero_engine/book/journal.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/checks.h"
#include "core/csv.h"
#include "core/csv_view_reader.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "talvero_engine/records/book_file.h"
#include "talvero_engine/records/chart_of_accounts.h"

namespace valnor {
namespace {

enum Column : std::size_t {
  sequence_column,
  time_column,
  transaction_column,
  date_column,
  text_column,
  account_column,
  amount_column,
  column_count
};

const csv::Row& journal_header_row() {
  static const csv::Row header{"sekvensnummer", "tid", "bilagsnummer", "dato", "tekst", "konto", "beløb"};
  return header;
}

[[noreturn]] void throw_damaged(int line, std::string_view reason) {
  throw std::runtime_error(Message_builder() << "Fil med posteringer er beskadiget:\nLinje " << line << ": " << reason);
}

std::string unbalanced_date_text(const Simple_date& date, const Money& imbalance) {
  return Message_builder() << "Posteringerne den " << date << " balancerer ikke - ubalancen er " << imbalance << " kr";
}

// A stream is read in blocks of the size in which a file is read for its checksum.
constexpr std::size_t stream_block_size = 32768;

}  // namespace

// Fills a new journal from the rows of "posteringer.csv" as its blocks come, checking each row
// before its entry goes in.
class Journal::Reader {
public:
  // file_size, when known, lets the journal make room for all its entries after one block.
  Reader(Journal& journal, const Chart_of_accounts& chart, Simple_date first_day, Simple_date last_day,
         int format_version, std::uintmax_t file_size)
      : journal_(journal),
        first_day_(first_day),
        last_day_(last_day),
        old_signs_(format_version == 1),
        file_size_(file_size),
        csv_(true, csv::options{0, true}) {
    for (const auto& [number, account] : chart.account_descriptions())
      if (account.is_posting_account()) {
        const auto index = static_cast<std::size_t>(number.value());
        if (index >= regular_accounts_.size()) regular_accounts_.resize(index + 1);
        regular_accounts_[index] = true;
      }
  }

  // The next block of the file; an empty block at its end.
  void read(std::string_view block) {
    if (block.empty()) {
      csv_.end_input();
      read_rows();
      finish();
      return;
    }
    csv_.add_block(block);
    read_rows();
    if (!room_made_) make_room(block);
  }

private:
  void read_rows() {
    while (csv_.next_row(row_)) read_row();
  }

  void read_row() {
    ++line_;
    if (row_.empty()) return;
    const auto field = [this](Column column) { return column < row_.size() ? row_[column] : std::string_view(); };
    try {
      const Sequence_number sequence(field(sequence_column));
      if (!sequence.is_valid())
        throw std::runtime_error(Message_builder() << "Ugyldigt sekvensnummer \"" << field(sequence_column) << '"');
      const Simple_date date(field(date_column));
      const bool comment = field(account_column).empty() && field(amount_column).empty();
      const Transaction_or_invoice_number transaction(field(transaction_column));
      if (!comment && !transaction.is_valid())
        throw std::runtime_error(Message_builder() << "Ugyldigt bilagsnummer \"" << field(transaction_column) << '"');
      Account_or_invoice_number account;
      Money amount;
      if (!comment) {
        account = parse_account_or_invoice_number(field(account_column));
        amount = Money(field(amount_column));
        if (old_signs_) amount = -amount;
      }
      if (journal_.last_sequence_number_.is_valid() && sequence.value() != journal_.last_sequence_number_.value() + 1)
        throw std::runtime_error(Message_builder() << "Uventet sekvensnummer \"" << field(sequence_column) << '"');
      if (field(time_column).empty()) throw std::runtime_error("tidsstempel mangler");
      if (!comment) {
        if (date < first_day_ || date > last_day_)
          throw std::runtime_error(Message_builder() << "Datoen \"" << field(date_column) << "\" er udenfor regnskabsåret");
        if (account.is_account() && !takes_postings(account.account_number()))
          throw std::runtime_error(Message_builder() << "Ugyldig konto \"" << field(account_column) << '"');
        last_posting_line_ = line_;
        // Each date, taken as a run of postings, balances before the next date begins.
        if (date != journal_.running_date_ && !journal_.book_balance_.is_null())
          throw std::runtime_error(unbalanced_date_text(journal_.running_date_, journal_.book_balance_));
      }
      journal_.insert_entry(sequence, field(time_column), transaction, date, field(text_column), account, amount,
                            Source::file);
    } catch (const std::range_error&) {
      // Only an amount, or a sum of amounts, can be out of range here.
      throw_damaged(line_, "beløbet er for stort");
    } catch (const std::exception& error) {
      throw_damaged(line_, error.what());
    }
  }

  bool takes_postings(const Account_number& number) const {
    const auto index = static_cast<std::size_t>(number.value());
    return index < regular_accounts_.size() && regular_accounts_[index];
  }

  // The first block tells how long a line is and how much of it is text; the rest of the file
  // is taken to be like it, with a little to spare.
  void make_room(std::string_view first_block) {
    room_made_ = true;
    const auto lines = static_cast<std::size_t>(std::count(first_block.begin(), first_block.end(), '\n'));
    const std::size_t entries = journal_.entries_.size();
    if (file_size_ <= first_block.size() || lines == 0 || entries == 0) return;
    const auto expected = static_cast<std::size_t>(static_cast<double>(lines) * static_cast<double>(file_size_) /
                                                   static_cast<double>(first_block.size()));
    const std::size_t more = expected + expected / 16 - std::min(expected, entries);
    journal_.entries_.reserve(more, more * journal_.entries_.text_bytes() / entries);
  }

  void finish() {
    // A journal whose last date does not balance would make every later posting, and every
    // save, fail the balance invariant; it is damaged like any other file that breaks it.
    if (!journal_.book_balance_.is_null())
      throw_damaged(last_posting_line_, unbalanced_date_text(journal_.running_date_, journal_.book_balance_));
    journal_.finish_reading();
  }

  Journal& journal_;
  Simple_date first_day_;
  Simple_date last_day_;
  bool old_signs_;
  std::uintmax_t file_size_;
  // By account number: whether the chart has it as an account that takes postings.
  std::vector<bool> regular_accounts_;
  csv::view_reader csv_;
  csv::View_row row_;
  // The file's line number of the row being read; line 1 is the header.
  int line_ = 1;
  int last_posting_line_ = 0;
  bool room_made_ = false;
};

Journal::Journal(std::istream& input, const Chart_of_accounts& chart, Simple_date first_day, Simple_date last_day,
                 int format_version) {
  if (input.fail()) throw std::runtime_error("fejl ved åbning af filen");
  Reader reader(*this, chart, first_day, last_day, format_version, 0);
  std::vector<char> block(stream_block_size);
  do {
    input.read(block.data(), static_cast<std::streamsize>(block.size()));
    if (input.bad()) throw std::runtime_error("fejl under læsning");
    if (input.gcount() > 0) reader.read(std::string_view(block.data(), static_cast<std::size_t>(input.gcount())));
  } while (input.good());
  reader.read({});
}

void Journal::write(std::ostream& output) const {
  if (!book_balance_.is_null()) internal_error_exit("Ubalance i posteringsjournal!");
  csv::writer writer(output, journal_header_row(), csv::options{';', true});
  if (output.fail()) throw std::runtime_error("Skrivefejl");
  csv::Row row(column_count);
  for (std::size_t position = 0; position < entries_.size(); ++position) {
    row[sequence_column] = entries_.sequence_number(position).to_text();
    row[time_column] = entries_.time(position);
    row[transaction_column] = entries_.transaction(position).to_text();
    row[date_column] = entries_.date(position).to_iso_text();
    row[text_column] = entries_.text(position);
    row[account_column] = entries_.account(position).to_text();
    row[amount_column] = entries_.amount(position).to_signed_text();
    writer.write_row(row);
    if (output.fail()) throw std::runtime_error("Skrivefejl");
  }
}

Journal read_journal_file(const std::filesystem::path& path, const Chart_of_accounts& chart,
                          const Simple_date& first_day, const Simple_date& last_day, int format_version) {
  std::error_code unknown;
  std::uintmax_t size = std::filesystem::file_size(path, unknown);
  if (unknown) size = 0;
  Journal journal;
  Journal::Reader reader(journal, chart, first_day, last_day, format_version, size);
  read_book_file_in_one_pass(path, "posteringer", [&](std::string_view block) { reader.read(block); });
  return journal;
}

void write_journal_file(const std::filesystem::path& path, const Journal& journal) {
  logging::log_debug() << "saving journal";
  write_book_file(path, "posteringer", [&](std::ostream& output) { journal.write(output); });
  logging::log_debug() << "journal saved to \"" << path.string() << '"';
}

}  // namespace valnor
