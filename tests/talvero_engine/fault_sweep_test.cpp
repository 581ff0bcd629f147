// Every change that touches several files of a book or of the data folder, tried as a failing
// disk, a crash and a power cut would treat it: each file made, write, sync, rename and removal
// of the file layer made to fail in turn; separately the folders as a kill at each of them
// leaves them; and at each sync the folders a power cut could leave, with any of the unsynced
// changes lost.
// After every run a fresh open must find every book opening, each exactly as it was before or
// after the change, every voucher file listed once and present, and nothing left over of the
// change; the files written for the user (an archive, a report, an export) must be there
// exactly when the change is; a book the change leaves open must show in memory what that
// open finds; and the caller must hear of a failure exactly when nothing changed (but for a
// whole archive whose books could not take its stamp, which stays, as the failure says).

#include "platform/durable_change.h"
#include "support/file_faults.h"
#include "support/power_cut_calls.h"
#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "talvero_engine/backup/automatic_backup.h"
#include "talvero_engine/backup/backup_file_name.h"
#include "talvero_engine/backup/book_restore.h"
#include "talvero_engine/backup/system_restore.h"
#include "talvero_engine/backup/tar_unpack.h"
#include "talvero_engine/book/book_lookups.h"
#include "talvero_engine/book/editable_master_data.h"
#include "talvero_engine/book/next_period_books.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/invoicing/invoice_posting.h"
#include "talvero_engine/invoicing/invoice_test_support.h"
#include "talvero_engine/ledger/balance_test_support.h"
#include "talvero_engine/ledger/erst_report_file.h"
#include "talvero_engine/voucher_fixtures.h"
#include "talvero_engine/year_end/book_close.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Faulty_file_calls;
using testing::Temporary_folder;

// Each book of a data folder by name, as the user sees it: its journal without the time of
// each entry, its posted lines, its daybook, both voucher lists with the files beside them,
// its invoices and its next invoice number, the lines it keeps for the next period and those
// it took from the previous one; and each file written for the user into the folder "ud"
// beside the data folder, by "ud: " and its name (an archive by the book it holds).
using Data_folder_state = std::map<std::string, std::string>;

constexpr std::string_view imported_identity_prefix = "Indlæst efterpostering ";

std::string describe(const Book& book) {
  std::ostringstream text;
  text << "navn " << book.name() << ", " << book.start_date() << " til " << book.end_date()
       << (book.read_only() ? ", skrivebeskyttet" : "") << (book.debtor_accounting_is_used() ? ", debitorer" : "")
       << (book.closed() ? ", afsluttet" : "") << (book.metadata().last_backup().empty() ? "" : ", sikkerhedskopieret")
       << "\n";
  for (const auto& [key, value] : book.company_information().entries()) text << "firma " << key << "=" << value << "\n";
  for (const auto& [number, account] : book.chart_of_accounts().account_descriptions())
    text << "konto " << account_number_and_name(account) << " " << account.shortcut() << "\n";
  for (const Journal_entry& entry : book.journal().entries())
    text << "journal " << entry.sequence_number.to_text() << " " << entry.transaction.to_text() << " "
         << entry.account.to_text() << " " << entry.amount.to_signed_text() << " " << entry.text << "\n";
  for (const Posted_daybook_entry& entry : book.posted_daybook_entries())
    text << "bogført " << entry.bilag << " " << entry.tekst << " " << entry.til_debet << "\n";
  for (const Daybook_entry& entry : book.daybook()) text << "kladde " << entry.bilag << " " << entry.tekst << "\n";
  for (const Customer& customer : book.customers().all_customers()) text << "kunde " << customer.navn << "\n";
  for (const Daybook_voucher_record& record : book.daybook_vouchers().voucher_list())
    text << "kladdebilag " << record.transaction_number.to_text() << " " << record.original_filename.string() << "\n";
  for (const Voucher_record& record : book.vouchers().voucher_list())
    text << "bilag " << record.transaction_number.to_text() << " " << record.filename << "\n";
  for (const Invoice_overview& invoice : book.get_invoices_with_balances())
    text << "faktura " << invoice.number.to_text() << "\n";
  text << "næste fakturanummer " << book.get_next_invoice_number().to_text() << "\n";
  for (const Post_close_entry& entry : book.identified_post_close_entries())
    text << "efterpostering " << entry.entry.bilag << " " << entry.entry.tekst << " " << entry.identity << "\n";
  for (const auto& [key, value] : book.metadata().entries())
    if (key.starts_with(imported_identity_prefix)) text << "indlæst " << key.substr(imported_identity_prefix.size()) << "\n";
  return text.str();
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  if (fs::exists(folder))
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// A file or folder that only a change or a write in progress may leave.
bool is_leftover(const fs::path& path) {
  const std::string name = path.filename().string();
  return platform::is_temporary_file_name(name) || name.ends_with(".checksum.new") || name == ".regnskabsændring" ||
         name == ".datamappeændring" || name == ".oprettes" || name.starts_with("gendannelse");
}

// Every file and folder below the folder, for a message.
std::string listing(const fs::path& folder) {
  std::string text;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    text += entry.path().lexically_relative(folder).string() + (entry.is_directory() ? "/" : "") + "\n";
  return text;
}

// Each run copies and removes a data folder, and replaces files by renaming them many times
// over, which the disk's journal makes slow; a file system in memory holds them where there
// is one.
fs::path folder_for_runs() {
  std::error_code error;
  return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

// The files written for the user: the content of each, an archive by the book it holds and
// whether it is stamped with a backup time, which must be the one its book holds if that is
// stamped too. What is left of a write in progress is no file of the user's.
void describe_output(const fs::path& folder, const std::map<std::string, std::string>& stamps,
                     Data_folder_state& state) {
  if (!fs::exists(folder)) return;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (platform::is_temporary_file_name(name) || name.ends_with(".checksum") || name.ends_with(".checksum.new"))
      continue;
    if (entry.path().extension() != ".talbak") {
      state["ud: " + name] = testing::read_file(entry.path());
      continue;
    }
    const Temporary_folder unpacked(folder_for_runs());
    tar::unpack(unpacked.path(), entry.path());
    const Book_metadata metadata = read_book_metadata(unpacked / "stamdata.csv");
    const std::string stamp = metadata.last_backup();
    state["ud: sikkerhedskopi af " + metadata.book_name()] = stamp.empty() ? "ustemplet" : "stemplet";
    const auto book_stamp = stamps.find(metadata.book_name());
    if (book_stamp != stamps.end() && !book_stamp->second.empty()) {
      EXPECT_EQ(stamp, book_stamp->second) << "the stamp of the archive of " << metadata.book_name();
    }
  }
}

// Opens the data folder and every book in it afresh, as a new start of the program would,
// and checks what must hold whatever happened before; then the files written for the user.
Data_folder_state open_and_describe(const fs::path& data, const fs::path& output) {
  Data_folder_state state;
  std::map<std::string, std::string> stamps;
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  Talvero_user_files user_files(data);
  for (const std::string& name : user_files.get_book_names()) {
    try {
      const Book book(&user_files, &backup_settings, &temporary_settings, name);
      state[name] = describe(book);
      stamps[name] = book.metadata().last_backup();
      // Every voucher file is listed once, in one of the two lists, and nothing else is there.
      std::set<std::string> posted;
      for (const Voucher_record& record : book.vouchers().voucher_list()) posted.insert(record.filename);
      EXPECT_EQ(names_in(book.folder() / "bilag"), posted) << name;
      std::set<std::string> waiting;
      for (const Daybook_voucher_record& record : book.daybook_vouchers().voucher_list())
        waiting.insert(record.stored_filename);
      EXPECT_EQ(names_in(book.folder() / "kladdebilag"), waiting) << name;
    } catch (const std::exception& error) {
      ADD_FAILURE() << "the book \"" << name << "\" does not open: " << error.what();
    }
  }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data))
    EXPECT_FALSE(is_leftover(entry.path())) << entry.path();
  describe_output(output, stamps, state);
  return state;
}

void copy_folder(const fs::path& from, const fs::path& to) {
  fs::copy(from, to, fs::copy_options::recursive);
}

// The books a change leaves open, as memory holds them once the change has returned or thrown:
// each one's description by its name.
using Books_in_memory = std::map<std::string, std::string>;

// One change to sweep: the data folder it starts from, made once, and the change itself, run
// on a copy of it. The change makes its own objects, as a run of the program would, and notes
// the books it leaves open. Files it writes for the user go into the folder "ud" in aside.
struct Scenario {
  std::function<void(const fs::path& data, const fs::path& aside)> prepare;
  std::function<void(const fs::path& data, const fs::path& aside, Books_in_memory& memory)> change;
  // A file written for the user and a change of the books cannot happen in one step: the file
  // comes first, so a crash or a power cut between them may leave it beside the books as they
  // were (which never claim what no file holds).
  bool file_may_stand_alone = false;
  // An archive is whole once it stands; should its books then not take their backup stamp, it
  // stays (it may have replaced an older one) and the failure says so.
  bool archive_stays_when_its_stamp_fails = false;
};

// Makes the change and notes the books as memory then holds them, whether the change returns
// or throws.
void change_noting_memory(const std::vector<const Book*>& books, const std::function<void()>& change,
                          Books_in_memory& memory) {
  const auto note = [&] {
    for (const Book* book : books)
      if (book->is_valid()) memory[book->name()] = describe(*book);
  };
  try {
    change();
  } catch (...) {
    note();
    throw;
  }
  note();
}

void change_noting_memory(Book& book, const std::function<void(Book& book)>& change, Books_in_memory& memory) {
  change_noting_memory({&book}, [&] { change(book); }, memory);
}

// Each book in memory must be the one of that name that a fresh open finds in the state.
void expect_memory_shows(const Books_in_memory& memory, const Data_folder_state& state) {
  for (const auto& [name, description] : memory) {
    const auto stored = state.find(name);
    if (stored == state.end())
      ADD_FAILURE() << "the book in memory, \"" << name << "\", is not in the data folder";
    else
      EXPECT_EQ(description, stored->second) << "the book in memory";
  }
}

// How a run ended, as the caller of the change saw it: an error, or none.
enum class Outcome { done, nothing_changed };

Outcome run_change(const Scenario& scenario, const fs::path& data, const fs::path& aside, Books_in_memory& memory) {
  memory.clear();
  try {
    scenario.change(data, aside, memory);
    return Outcome::done;
  } catch (const std::exception&) {
    return Outcome::nothing_changed;
  }
}

class Fault_sweep {
public:
  explicit Fault_sweep(Scenario scenario) : scenario_(std::move(scenario)) {
    fs::create_directory(start_ / "data");
    fs::create_directory(start_ / "aside");
    scenario_.prepare(start_ / "data", start_ / "aside");
    const Run before = fresh_run();
    before_ = before.describe();
    const Run after = fresh_run();
    Faulty_file_calls counting(0);
    Books_in_memory memory;
    {
      const platform::Scoped_file_calls calls(counting);
      EXPECT_EQ(run_change(scenario_, after.data(), after.aside(), memory), Outcome::done);
    }
    after_ = marked(after.describe());
    expect_memory_shows(marked(memory), after_);
    EXPECT_NE(before_, after_) << "the change changes nothing";
    call_count_ = counting.calls();
    if (scenario_.file_may_stand_alone) {
      file_alone_ = before_;
      for (const auto& [name, description] : after_)
        if (name.starts_with("ud: ")) file_alone_->insert_or_assign(name, description);
    }
  }

  // The Nth call fails: a failure must say that nothing changed, and leave exactly the data
  // folder of before (or that and the whole archive, where the scenario lets it stay), and the
  // books in memory as they were; once the change stands the caller hears of no failure, and
  // memory shows the change.
  void sweep_failures() {
    long position = 1;
    for (;; ++position) {
      SCOPED_TRACE("call " + std::to_string(position) + " fails");
      const Run run = fresh_run();
      Faulty_file_calls calls(position);
      Outcome outcome;
      Books_in_memory memory;
      {
        const platform::Scoped_file_calls in_place(calls);
        outcome = run_change(scenario_, run.data(), run.aside(), memory);
      }
      if (!calls.reached()) break;
      const Data_folder_state state = marked(run.describe());
      const bool archive_stayed =
          scenario_.archive_stays_when_its_stamp_fails && file_alone_ && state == *file_alone_;
      const Data_folder_state& expected =
          outcome == Outcome::done ? after_ : archive_stayed ? *file_alone_ : before_;
      EXPECT_EQ(state, expected);
      expect_memory_shows(marked(memory), expected);
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_EQ(position, call_count_ + 1);
  }

  // The process is killed at the Nth call; the next one to open the data folder finds it
  // either before or after the change. A kill leaves the folders just as they stand when that
  // call is due, so the change runs once, and before each call a copy of them is opened afresh
  // on a thread of its own, which, as a new start of the program, has no change open.
  void sweep_crashes() {
    const Run run = fresh_run();
    Faulty_file_calls calls([&](long position) {
      if (::testing::Test::HasFailure()) return;
      std::thread([&] {
        SCOPED_TRACE("killed at call " + std::to_string(position));
        // Thrown into the change, an error here would pass for one of the change's own.
        try {
          EXPECT_TRUE(left_by_a_cut(marked(Run(run.folder()).describe())));
        } catch (const std::exception& error) {
          ADD_FAILURE() << error.what();
        }
      }).join();
    });
    Outcome outcome;
    Books_in_memory memory;
    {
      const platform::Scoped_file_calls in_place(calls);
      outcome = run_change(scenario_, run.data(), run.aside(), memory);
    }
    EXPECT_EQ(outcome, Outcome::done);
    EXPECT_EQ(calls.calls(), call_count_);
  }

  // The change is run once while every call is noted; at each sync, and after the last call,
  // the data folder that a power cut would leave (what was synced, and any choice of what was
  // not) is opened afresh and found either before or after the change. What a change reported
  // as done must have made last.
  void sweep_power_cuts() {
    const Run run = fresh_run();
    const Temporary_folder work(folder_for_runs());
    testing::Power_cut_calls calls(run.folder(), work / "snit", [&](const fs::path& state) {
      if (::testing::Test::HasFailure()) return;
      const std::string files = listing(state);
      if (!left_by_a_cut(marked(describe_run(state)))) ADD_FAILURE() << "a power cut leaves a third state; the files:\n" << files;
    });
    Outcome outcome;
    Books_in_memory memory;
    {
      const platform::Scoped_file_calls in_place(calls);
      outcome = run_change(scenario_, run.data(), run.aside(), memory);
      calls.finish();
    }
    EXPECT_EQ(outcome, Outcome::done);
    calls.check_synced_state([&](const fs::path& state) { EXPECT_EQ(marked(describe_run(state)), after_); });
    EXPECT_GT(calls.states_checked(), 2u);
  }

private:
  // The data folder and the files written for the user in the folder of a run.
  static Data_folder_state describe_run(const fs::path& folder) {
    return open_and_describe(folder / "data", folder / "aside" / "ud");
  }

  // A copy of the starting point for one run.
  class Run {
  public:
    explicit Run(const fs::path& start) {
      copy_folder(start / "data", folder_ / "data");
      copy_folder(start / "aside", folder_ / "aside");
    }
    fs::path folder() const { return folder_.path(); }
    fs::path data() const { return folder_ / "data"; }
    fs::path aside() const { return folder_ / "aside"; }
    Data_folder_state describe() const { return describe_run(folder()); }

  private:
    Temporary_folder folder_{folder_for_runs()};
  };

  Run fresh_run() const { return Run(start_.path()); }

  // A post-close line that the change makes takes a random identity, which no two runs share:
  // an identity that the data folder did not hold before the change reads as new. Those held
  // before must stay as they are.
  Data_folder_state marked(Data_folder_state state) const {
    for (auto& [name, description] : state) {
      std::istringstream lines(description);
      std::string marked_description;
      for (std::string line; std::getline(lines, line);) {
        const std::size_t last = line.rfind(' ');
        if (line.starts_with("efterpostering ") && last != std::string::npos &&
            std::ranges::none_of(before_, [&](const auto& book) {
              return book.second.find(line.substr(last + 1)) != std::string::npos;
            }))
          line = line.substr(0, last + 1) + "(ny identitet)";
        marked_description += line + "\n";
      }
      description = std::move(marked_description);
    }
    return state;
  }

  bool left_by_a_cut(const Data_folder_state& state) const {
    return state == before_ || state == after_ || (file_alone_ && state == *file_alone_);
  }

  Scenario scenario_;
  testing::Program_temporary_folder temporary_;
  Temporary_folder start_{folder_for_runs()};
  Data_folder_state before_;
  Data_folder_state after_;
  // The files written for the user beside the books as they were, when a cut may leave that.
  std::optional<Data_folder_state> file_alone_;
  long call_count_ = 0;
};

// The books of the tests: the standard chart, and the settings records each points to.
struct Books {
  explicit Books(const fs::path& data) : user_files(data) {}

  Book make(const std::string& name, const std::vector<Daybook_entry>& daybook = {}) {
    testing::Book_content content;
    content.daybook = daybook;
    return Book(&user_files, &backup_settings, &temporary_settings, name, testing::period_start,
                testing::period_end, content.chart, content.vat_codes, content.daybook, content.customers,
                content.products, content.invoices, content.debtor_settings, content.company_information);
  }
  Book open(const std::string& name) { return Book(&user_files, &backup_settings, &temporary_settings, name); }

  Talvero_user_files user_files;
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
};

// bilag, dato, tekst, konto, moms, debet, kredit, modkonto.
const std::vector<Daybook_entry> two_transactions = {
    {"1", "5/3 2024", "Salg", "5310", "", "1.000,00", "", "1100"},
    {"2", "6/3 2024", "Tab", "2340", "", "500,00", "", "5310"},
};

// A book whose daybook holds two transactions with a voucher file each, and one file without
// a number, which stays.
void book_with_vouchers(Books& books, const std::string& name, const fs::path& files) {
  Book book = books.make(name, two_transactions);
  fs::create_directories(files);
  for (const auto& [voucher, file] : {std::pair{"1", "kvittering.pdf"}, {"2", "husleje.pdf"}, {"", "noter.pdf"}}) {
    testing::write_file(files / file, testing::pdf_bytes);
    book.add_daybook_voucher(testing::number(voucher), files / file);
  }
}

void prepare_book_with_vouchers(const fs::path& data, const fs::path& aside) {
  Books books(data);
  book_with_vouchers(books, "A", aside / "ind");
}

void post_the_daybook(Book& book) {
  bool committed = false;
  Daybook_voucher_set moved;
  book.commit_daybook_and_vouchers(book.daybook(), book.daybook_vouchers(), committed, moved);
}

const Scenario posting_with_two_voucher_files{
    prepare_book_with_vouchers,
    [](const fs::path& data, const fs::path&, Books_in_memory& memory) {
      Books books(data);
      books.temporary_settings.allow_old_vouchers = true;
      Book book = books.open("A");
      change_noting_memory(book, post_the_daybook, memory);
    },
};

// A book with voucher files waiting in its daybook; beside it, in a data folder of its own as
// an unpacked system backup holds it, another version of the book (with another daybook) and
// a second book, which takes the folder number that the first one frees.
void books_and_a_backup(const fs::path& data, const fs::path& aside) {
  Books books(data);
  book_with_vouchers(books, "A", aside / "ind");
  Books backup(aside / "backup");
  backup.make("A", {two_transactions[0]});
  backup.make("C");
}

const Scenario book_restore_over_an_existing_book{
    [](const fs::path& data, const fs::path& aside) {
      fs::create_directory(aside / "backup");
      books_and_a_backup(data, aside);
    },
    [](const fs::path& data, const fs::path& aside, Books_in_memory&) {
      Books books(data);
      // An unpacked book backup is the book's folder; the first book of a data folder has folder 1.
      restore_book(&books.user_files, &books.backup_settings, &books.temporary_settings, aside / "backup" / "1");
    },
};

const Scenario system_restore{
    [](const fs::path& data, const fs::path& aside) {
      fs::create_directory(aside / "backup");
      books_and_a_backup(data, aside);
    },
    [](const fs::path& data, const fs::path& aside, Books_in_memory&) {
      Talvero_user_files user_files(data);
      restore_system(user_files, aside / "backup");
    },
};

const Scenario creating_a_book{
    prepare_book_with_vouchers,
    [](const fs::path& data, const fs::path&, Books_in_memory&) {
      Books books(data);
      books.make("Ny", two_transactions);
    },
};

// The same book with its daybook posted: its voucher files are posted ones.
void prepare_posted_book_with_vouchers(const fs::path& data, const fs::path& aside) {
  prepare_book_with_vouchers(data, aside);
  Books books(data);
  books.temporary_settings.allow_old_vouchers = true;
  Book book = books.open("A");
  post_the_daybook(book);
}

// A change of the book "A", opened afresh, made on the data folder that prepare makes; the
// change may take files from aside.
Scenario change_of_book_a(std::function<void(const fs::path& data, const fs::path& aside)> prepare,
                          std::function<void(Book& book, const fs::path& aside)> change) {
  return Scenario{
      std::move(prepare),
      [change](const fs::path& data, const fs::path& aside, Books_in_memory& memory) {
        Books books(data);
        Book book = books.open("A");
        change_noting_memory(book, [&](Book& changed) { change(changed, aside); }, memory);
      },
  };
}

// A change of the book "A" of book_with_vouchers.
Scenario change_of_book_a(std::function<void(Book& book)> change) {
  return change_of_book_a(prepare_book_with_vouchers, [change](Book& book, const fs::path&) { change(book); });
}

struct Named_scenario {
  const char* name;
  Scenario scenario;
};

// The changes of a book that touch more than one file, besides the posting and the restores.
const Named_scenario book_changes[] = {
    {"renaming", change_of_book_a([](Book& book) { book.rename("A omdøbt"); })},
    {"a_new_period", change_of_book_a([](Book& book) { book.change_dates(testing::period_start, Simple_date(2025, 1, 31)); })},
    {"write_protection", change_of_book_a([](Book& book) { book.set_read_only(true); })},
    {"the_master_data_saved_at_once", change_of_book_a([](Book& book) {
       const Editable_master_data stored = Editable_master_data::from_book(book);
       Editable_master_data edited = stored;
       edited.name = "A omdøbt";
       edited.end_date = Simple_date(2025, 1, 31);
       edited.write_protected = true;
       edited.apply(stored, book, [] { return true; });
     })},
    {"company_information", change_of_book_a([](Book& book) {
       Company_information information;
       information.set("Firmanavn", "A ApS");
       book.update_company_information(information);
     })},
    {"a_new_account", change_of_book_a([](Book& book) {
       book.add_account(Account_description(Account_number(5995), "Ny konto", Account_type::asset, "", "",
                                            Account_number(), false, Erst_account_number()));
     })},
    {"the_debtor_module", change_of_book_a([](Book& book) {
       book.activate_debtor_accounting(book.chart_of_accounts().find_account(Account_or_invoice_number(Account_number(5220))),
                                       Invoice_number(1));
     })},
    {"removing_a_daybook_voucher_file", change_of_book_a([](Book& book) {
       book.remove_daybook_voucher(*book.daybook_vouchers().voucher_list().begin());
     })},
    {"adding_a_daybook_voucher_file", change_of_book_a(prepare_book_with_vouchers, [](Book& book, const fs::path& aside) {
       book.add_daybook_voucher(testing::number("2"), aside / "ind" / "husleje.pdf");
     })},
    {"renumbering_a_daybook_voucher_file", change_of_book_a([](Book& book) {
       book.change_daybook_voucher_transaction_number(*book.daybook_vouchers().voucher_list().begin(),
                                                      testing::number("2"));
     })},
    {"renaming_a_daybook_voucher_file", change_of_book_a([](Book& book) {
       book.change_daybook_voucher_original_filename(*book.daybook_vouchers().voucher_list().begin(), "andet.pdf");
     })},
    {"renaming_a_posted_voucher_file", change_of_book_a(prepare_posted_book_with_vouchers, [](Book& book, const fs::path&) {
       book.rename_voucher(*book.vouchers().voucher_list().begin(), "omdøbt");
     })},
    {"deleting_a_book", change_of_book_a([](Book& book) {
       const std::string name = book.name();
       Talvero_user_files* user_files = book.get_user_files();
       book = Book();
       user_files->delete_book(name);
     })},
};

class book_change_sweep_test : public ::testing::TestWithParam<Named_scenario> {};

TEST_P(book_change_sweep_test, survives_a_failure_at_any_call) { Fault_sweep(GetParam().scenario).sweep_failures(); }

TEST_P(book_change_sweep_test, survives_a_crash_at_any_call) { Fault_sweep(GetParam().scenario).sweep_crashes(); }

TEST_P(book_change_sweep_test, survives_a_power_cut_at_any_sync) { Fault_sweep(GetParam().scenario).sweep_power_cuts(); }

INSTANTIATE_TEST_SUITE_P(fault_sweep_test, book_change_sweep_test, ::testing::ValuesIn(book_changes),
                         [](const ::testing::TestParamInfo<Named_scenario>& info) { return info.param.name; });

// The changes the sweeps above already try at every call, now at every sync.
const Named_scenario earlier_changes[] = {
    {"a_posting_with_two_voucher_files", posting_with_two_voucher_files},
    {"a_book_restore_over_an_existing_book", book_restore_over_an_existing_book},
    {"a_system_restore", system_restore},
    {"creating_a_book", creating_a_book},
};

class power_cut_test : public ::testing::TestWithParam<Named_scenario> {};

TEST_P(power_cut_test, survives_a_power_cut_at_any_sync) { Fault_sweep(GetParam().scenario).sweep_power_cuts(); }

INSTANTIATE_TEST_SUITE_P(fault_sweep_test, power_cut_test, ::testing::ValuesIn(earlier_changes),
                         [](const ::testing::TestParamInfo<Named_scenario>& info) { return info.param.name; });

// The changes at the end of a period and the files they write for the user: each tried at
// every call, killed at every call and cut off at every sync.

// A book whose daybook is posted, so that it can be closed with balances to carry.
void prepare_posted_book(const fs::path& data, const fs::path&) {
  Books books(data);
  books.temporary_settings.allow_old_vouchers = true;
  Book book = books.make("A", two_transactions);
  post_the_daybook(book);
}

// A closed book keeping the two transactions for the next period, and the folder the user
// writes files into.
void prepare_post_close_entries(const fs::path& data, const fs::path& aside) {
  Books books(data);
  Book book = books.make("A");
  book.set_closed();
  book.append_post_close_daybook_entries(two_transactions);
  fs::create_directory(aside / "ud");
}

fs::path transfer_file(const fs::path& aside) { return aside / "ud" / "efterposteringer.csv"; }

// The lines of prepare_post_close_entries carried to a file, and the next period's book.
void prepare_transfer_file(const fs::path& data, const fs::path& aside) {
  prepare_post_close_entries(data, aside);
  Books books(data);
  books.open("A").transfer_post_close_daybook_entries(transfer_file(aside));
  books.make("B");
}

// The report of prepare_report's records; a book beside it.
void prepare_report(const fs::path& data, const fs::path& aside) {
  Books books(data);
  books.make("A");
  fs::create_directory(aside / "ud");
}

Erst_account_records report_records() {
  Erst_mapping mapping(testing::balance_erst_chart());
  mapping.add_account(testing::ledger_account(1100, "Salg", Account_type::income, 1010), testing::kr("1000,40"));
  mapping.add_account(testing::ledger_account(5310, "Bank", Account_type::asset, 6480), testing::kr("-1000,40"));
  return mapping.get_account_records();
}

// A closed book with debtor accounting and, made by its close, the next period's book, which
// holds Hansen but not Jensen.
void prepare_closed_invoice_book(const fs::path& data, const fs::path&) {
  Books books(data);
  testing::Book_content content = testing::invoice_book_content();
  content.customers.erase_by_uuid(testing::jensen().internal_uuid);
  Book book(&books.user_files, &books.backup_settings, &books.temporary_settings, "A", testing::period_start,
            testing::period_end, content.chart, content.vat_codes, content.daybook, content.customers,
            content.products, content.invoices, content.debtor_settings, content.company_information);
  Book_close(book).close("A 2025", Simple_date(2025, 12, 31));
  book.add_customer(testing::jensen());
}

const Named_scenario changes_at_the_end_of_a_period[] = {
    {"the_year_end_close",
     {prepare_posted_book,
      [](const fs::path& data, const fs::path&, Books_in_memory& memory) {
        Books books(data);
        Book closing = books.open("A");
        Book next;
        change_noting_memory({&closing, &next},
                             [&] { next = Book_close(closing).close("A 2025", Simple_date(2025, 12, 31)); }, memory);
      }}},
    {"the_transfer_of_post_close_entries",
     {prepare_post_close_entries,
      [](const fs::path& data, const fs::path& aside, Books_in_memory& memory) {
        Books books(data);
        Book book = books.open("A");
        change_noting_memory(
            book, [&](Book& closed) { closed.transfer_post_close_daybook_entries(transfer_file(aside)); }, memory);
      },
      true}},
    {"the_import_of_post_close_entries",
     {prepare_transfer_file,
      [](const fs::path& data, const fs::path& aside, Books_in_memory& memory) {
        Books books(data);
        Book book = books.open("B");
        change_noting_memory(book, [&](Book& next) { next.import_daybook_entries(transfer_file(aside)); }, memory);
      }}},
    {"an_invoice_in_a_closed_book",
     {prepare_closed_invoice_book,
      [](const fs::path& data, const fs::path& aside, Books_in_memory& memory) {
        Books books(data);
        books.temporary_settings.allow_closed_book_changes = true;
        books.temporary_settings.allow_old_vouchers = true;
        Book book = books.open("A");
        Invoice_draft draft = testing::hansen_draft(book, invoice_number_to_give(book));
        draft.customer = testing::jensen();
        const Daybook_vouchers none(aside / "liste", aside / "bilag", 0);
        change_noting_memory(
            book, [&](Book& closed) { post_invoice(closed, draft, {}, none, true, [](const auto&) { return true; }); },
            memory);
      }}},
    {"the_erst_report",
     {prepare_report,
      [](const fs::path&, const fs::path& aside, Books_in_memory&) {
        write_erst_report_file(aside / "ud" / "indberetning.csv", report_records());
      }}},
    {"the_backup_at_shut_down",
     {prepare_report,
      [](const fs::path& data, const fs::path& aside, Books_in_memory&) {
        Talvero_user_files user_files(data);
        const Backup_settings settings;
        backup_changed_books(
            user_files, aside / "ud", {},
            [&](const Book_owner& owner) { return book_backup_file_name(owner.get_name(), settings); }, nullptr,
            nullptr, nullptr);
      },
      true, true}},
};

class end_of_period_sweep_test : public ::testing::TestWithParam<Named_scenario> {};

TEST_P(end_of_period_sweep_test, survives_a_failure_at_any_call) { Fault_sweep(GetParam().scenario).sweep_failures(); }

TEST_P(end_of_period_sweep_test, survives_a_crash_at_any_call) { Fault_sweep(GetParam().scenario).sweep_crashes(); }

TEST_P(end_of_period_sweep_test, survives_a_power_cut_at_any_sync) {
  Fault_sweep(GetParam().scenario).sweep_power_cuts();
}

INSTANTIATE_TEST_SUITE_P(fault_sweep_test, end_of_period_sweep_test, ::testing::ValuesIn(changes_at_the_end_of_a_period),
                         [](const ::testing::TestParamInfo<Named_scenario>& info) { return info.param.name; });

TEST(fault_sweep_test, a_posting_with_two_voucher_files_survives_a_failure_at_any_call) {
  Fault_sweep(posting_with_two_voucher_files).sweep_failures();
}

TEST(fault_sweep_test, a_posting_with_two_voucher_files_survives_a_crash_at_any_call) {
  Fault_sweep(posting_with_two_voucher_files).sweep_crashes();
}

TEST(fault_sweep_test, a_book_restore_over_an_existing_book_survives_a_failure_at_any_call) {
  Fault_sweep(book_restore_over_an_existing_book).sweep_failures();
}

TEST(fault_sweep_test, a_book_restore_over_an_existing_book_survives_a_crash_at_any_call) {
  Fault_sweep(book_restore_over_an_existing_book).sweep_crashes();
}

TEST(fault_sweep_test, a_system_restore_survives_a_failure_at_any_call) {
  Fault_sweep(system_restore).sweep_failures();
}

TEST(fault_sweep_test, a_system_restore_survives_a_crash_at_any_call) {
  Fault_sweep(system_restore).sweep_crashes();
}

TEST(fault_sweep_test, creating_a_book_survives_a_failure_at_any_call) {
  Fault_sweep(creating_a_book).sweep_failures();
}

TEST(fault_sweep_test, creating_a_book_survives_a_crash_at_any_call) {
  Fault_sweep(creating_a_book).sweep_crashes();
}

}  // namespace
}  // namespace valnor
