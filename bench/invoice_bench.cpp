// Invoices of 500 lines: their calculation and their PDF document; and issuing one invoice
// (calculation, checks, PDF, posting, voucher file, copy) into a book whose journal holds
// 100,000 entries, with and without the posting, whose durable writes of the whole journal
// dominate it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "large_journal.h"
#include "core/temp_directory.h"
#include "core/uuid_text.h"
#include "book_printing/invoice_document.h"
#include "talvero_engine/backup/scratch_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/invoicing/invoice_issue.h"

namespace {

using namespace valnor;

// Both 500-line measures use this count of lines.
constexpr int invoice_lines = 500;

const Simple_date first_day(2024, 1, 1);
const Simple_date last_day(2024, 12, 31);
const Simple_date issue_day(2024, 9, 2);

const std::filesystem::path resources = VALNOR_RESOURCES_DIR;

// Reads the chart file anew on each call, so each caller gets its own chart.
Chart_of_accounts chart() { return Chart_of_accounts(resources / "kontoplaner" / "Servicevirksomhed, enkeltmand.csv"); }

// The uuid is made from the shortcut, so "timer" becomes "vare-timer".
Product product(const std::string& shortcut, const char* text, int price, const char* unit, int account,
                const char* code) {
  Product product;
  product.uuid = "vare-" + shortcut;
  product.genvej = shortcut;
  product.tekst = text;
  product.enhedspris = Money(price);
  product.enhed = unit;
  product.konto = Account_number(account);
  product.momskode = code;
  return product;
}

// lines() cycles through these three products. The second has an empty unit and an empty VAT code.
const std::vector<Product> products = {product("timer", "Konsulenttimer", 850, "timer", 1100, "S25"),
                                       product("gebyr", "Administrationsgebyr", 200, "", 1130, ""),
                                       product("eu", "Rådgivning til virksomhed i EU", 1200, "timer", 1110, "SEUY")};

// Lines take the products in turn: i = 0 is "timer", 1 is "gebyr", 2 is "eu", 3 is "timer" again.
std::vector<Invoice_item> lines(const Chart_of_accounts& accounts, int count) {
  std::vector<Invoice_item> result;
  for (int i = 0; i < count; ++i) {
    Invoice_item& line = result.emplace_back();
    line.set_product(products[static_cast<std::size_t>(i) % products.size()], accounts);
    // Only products with a unit get a quantity, and * binds before +. For example, i = 5 gives 1 +
    // 5 × 0.25 = 2.25, and i = 16 gives the largest, 5.0.
    if (line.product.has_unit()) line.quantity = non_negative_double(1 + i % 17 * 0.25);
    // The line total is recomputed after the quantity is set.
    line.update_line_total();
  }
  return result;
}

Customer customer() {
  Customer customer;
  // The fixed uuid makes every invoice of every measure go to the same customer.
  customer.internal_uuid = "c0ffee00-0000-4000-8000-000000000001";
  customer.genvej = "hansen";
  customer.navn = "Hansen ApS";
  customer.adresse1 = "Havnegade 4";
  return customer;
}

Company_information company() {
  Company_information company;
  company.set("firmanavn", "Nord Rådgivning");
  company.set("firmabankreg", "1234");
  company.set("firmabankkonto", "0001234567");
  return company;
}

// The program's temporary folder, and a folder for everything else, removed at the end.
class Bench_folders {
public:
  Bench_folders() : root_(std::filesystem::temp_directory_path() / ("talvero-invoice-bench-" + new_uuid_text())) {
    std::filesystem::create_directories(root_ / "tmp");
    // The program's temporary folder points into the bench root while this object lives. It is
    // cleared before the root is removed.
    Temp_directory::dir = root_ / "tmp";
  }
  ~Bench_folders() {
    Temp_directory::dir.clear();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  const std::filesystem::path& root() const { return root_; }

private:
  std::filesystem::path root_;
};

void calculation_of_500_lines(benchmark::State& state) {
  // The chart, VAT codes and items are built once, so the loop times only Invoice_calculation.
  const Chart_of_accounts accounts = chart();
  const Vat_codes vat_codes(resources / "momskoder.csv");
  const std::vector<Invoice_item> items = lines(accounts, invoice_lines);
  for (auto _ : state)
    benchmark::DoNotOptimize(Invoice_calculation(accounts, vat_codes, Invoice_number(17), issue_day, items, false));
}
BENCHMARK(calculation_of_500_lines)->Unit(benchmark::kMicrosecond);

void document_of_500_lines(benchmark::State& state) {
  const Bench_folders folders;
  const Chart_of_accounts accounts = chart();
  Invoice_draft draft;
  draft.invoice_number = Invoice_number(17);
  draft.customer = customer();
  draft.invoice_date = issue_day;
  draft.due_date = add_days(issue_day, 14);
  draft.items = lines(accounts, invoice_lines);
  // The draft and its calculation are made once. Each iteration writes a PDF of the same draft to
  // the same path.
  draft.invoice_calculation =
      Invoice_calculation(accounts, Vat_codes(resources / "momskoder.csv"), draft.invoice_number, issue_day,
                          draft.items, false);
  const Invoice_templates templates(resources / "fakturaskabelon");
  for (auto _ : state)
    write_invoice_document(folders.root() / "faktura.pdf", draft, templates,
                           Invoice_print_data(company(), draft, false));
}
BENCHMARK(document_of_500_lines)->Unit(benchmark::kMillisecond);


// A book with debtor accounting whose journal holds the large journal, in a data folder of
// its own; each invoice is issued on the same day to the same customer, with a few lines.
class Bench_book {
public:
  explicit Bench_book(const Bench_folders& folders) {
    std::filesystem::create_directories(folders.root() / "data");
    user_files_.emplace(folders.root() / "data");
    Customer_register customers;
    customers.add_or_update(customer(), false);
    {
      // The created book is confined to this block, so it is gone before book_ reopens the book
      // from its files, including the journal file written here. The next invoice number starts at
      // 1.
      Book created(&*user_files_, &backup_settings_, &temporary_settings_, "Bench", first_day, last_day, chart(),
                   Vat_codes(resources / "momskoder.csv"), {}, customers, products, Invoice_list(),
                   Debtor_settings{true, Account_number(5220), Invoice_number(1)}, company());
      // 100,000 entries of sales into the bank.
      write_journal_file(created.folder() / "posteringer.csv",
                         bench::large_journal(
                             first_day, [](int) { return Account_number(5310); }, Account_number(1100)));
    }
    // The book was given a pointer to these settings, so changing them here affects the reopened
    // book.
    temporary_settings_.allow_old_vouchers = true;
    book_ = Book(&*user_files_, &backup_settings_, &temporary_settings_, std::string("Bench"));
  }

  Book& book() { return book_; }

private:
  // user_files_ is declared before book_, so it is destroyed after the book that points to it.
  std::optional<Talvero_user_files> user_files_;
  Backup_settings backup_settings_;
  Temporary_settings temporary_settings_;
  Book book_;
};

// The user's invoice: a few lines, each at a quantity of its own so no two invoices look
// alike to the double-posting check.
void write_invoice(Invoice_issue& issue, const Book& book, int number) {
  // The issue's own draft is edited in place, and update_invoice then recomputes it.
  Invoice_draft& draft = issue.draft();
  draft.customer = customer();
  draft.items = lines(book.chart_of_accounts(), 3);
  // Round n sets the first line's quantity to n, for example 1, 2, 3, and its line total is then
  // updated to match.
  draft.items[0].quantity = non_negative_double(number);
  draft.items[0].update_line_total();
  issue.update_invoice();
}

// Answers every question with true, so no check halts on a question.
const Confirm yes = [](const Invoice_question&) { return true; };

// Everything of an issue but the posting: the calculation, the header check with the number
// sequence, the PDF, and the book's check of the postings.
void issue_without_posting(benchmark::State& state) {
  const Bench_folders folders;
  Bench_book bench(folders);
  Book& book = bench.book();
  // The date callback always returns issue_day.
  Invoice_issue issue(book, [] { return issue_day; });
  const std::filesystem::path templates = resources / "fakturaskabelon";
  // The invoice is written once, before the loop. Each iteration recomputes and checks the same
  // draft without committing it.
  write_invoice(issue, book, 1);
  for (auto _ : state) {
    issue.update_invoice();
    check_header(book, issue.draft(), yes);
    const std::filesystem::path document = generate_invoice(book, templates, issue.draft(), false, yes);
    check_duplicate(book, issue.draft(), yes);
    check_postings(book, issue.draft(), book.daybook_vouchers());
    benchmark::DoNotOptimize(document);
  }
}
BENCHMARK(issue_without_posting)->Unit(benchmark::kMillisecond);

void full_issue(benchmark::State& state) {
  const Bench_folders folders;
  Bench_book bench(folders);
  Book& book = bench.book();
  Invoice_issue issue(book, [] { return issue_day; });
  const std::filesystem::path templates = resources / "fakturaskabelon";
  // Answers questions with yes, gives the bench root for the folder request, and makes the PDF
  // with generate_invoice from the draft it receives.
  const Invoice_issue_seams seams{
      yes, [&](const std::string&, const std::filesystem::path&) { return folders.root(); },
      [&](const Invoice_draft& draft) { return generate_invoice(book, templates, draft, false, yes); }};
  int number = 0;
  for (auto _ : state) {
    // Writing the draft is excluded from the timing, so only commit is measured.
    state.PauseTiming();
    write_invoice(issue, book, ++number);
    state.ResumeTiming();
    const Invoice_issue_report report = issue.commit(seams);
    // A non-empty copy error marks the run as failed, with that text.
    if (!report.copy_error.empty()) state.SkipWithError(report.copy_error.c_str());
  }
  // The counter is read after the last round, so it includes whatever the commits posted.
  state.counters["journal entries"] = static_cast<double>(book.journal().entry_count());
}
BENCHMARK(full_issue)->Unit(benchmark::kMillisecond);

}  // namespace
