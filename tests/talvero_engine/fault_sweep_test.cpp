// Every change that touches several files of a book or of the data folder, tried as a failing
// disk, a crash and a power cut would treat it: each file made, write, sync, rename and removal
// of the file layer made to fail in turn; separately the process killed at each of them; and
// at each sync the folders a power cut could leave, with any of the unsynced changes lost.
// After every run a fresh open must find every book opening, each exactly as it was before or
// after the change, every voucher file listed once and present, and nothing left over of the
// change; and a book the change leaves open must show in memory what that open finds.

#include "platform/durable_change.h"
#include "support/file_faults.h"
#include "support/power_cut_calls.h"
#include "support/program_temporary_folder.h"
#include "support/temporary_folder.h"
#include "talvero_engine/backup/book_restore.h"
#include "talvero_engine/book/book_lookups.h"
#include "talvero_engine/book/editable_master_data.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/voucher_fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace valnor {
namespace {

namespace fs = std::filesystem;
using testing::Faulty_file_calls;
using testing::Temporary_folder;

// Each book of a data folder by name, as the user sees it: its journal without the time of
// each entry, its posted lines, its daybook, both voucher lists with the files beside them,
// its invoices and its next invoice number.
using Data_folder_state = std::map<std::string, std::string>;

std::string describe(const Book& book) {
  std::ostringstream text;
  text << "navn " << book.name() << ", " << book.start_date() << " til " << book.end_date()
       << (book.read_only() ? ", skrivebeskyttet" : "") << (book.debtor_accounting_is_used() ? ", debitorer" : "")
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
  for (const Daybook_voucher_record& record : book.daybook_vouchers().voucher_list())
    text << "kladdebilag " << record.transaction_number.to_text() << " " << record.original_filename.string() << "\n";
  for (const Voucher_record& record : book.vouchers().voucher_list())
    text << "bilag " << record.transaction_number.to_text() << " " << record.filename << "\n";
  for (const Invoice_overview& invoice : book.get_invoices_with_balances())
    text << "faktura " << invoice.number.to_text() << "\n";
  text << "næste fakturanummer " << book.get_next_invoice_number().to_text() << "\n";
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

// Opens the data folder and every book in it afresh, as a new start of the program would,
// and checks what must hold whatever happened before.
Data_folder_state open_and_describe(const fs::path& data) {
  Data_folder_state state;
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;
  Talvero_user_files user_files(data);
  for (const std::string& name : user_files.get_book_names()) {
    try {
      const Book book(&user_files, &backup_settings, &temporary_settings, name);
      state[name] = describe(book);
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
  return state;
}

// Each run copies and removes a data folder, and replaces files by renaming them many times
// over, which the disk's journal makes slow; a file system in memory holds them where there
// is one.
fs::path folder_for_runs() {
  std::error_code error;
  return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

void copy_folder(const fs::path& from, const fs::path& to) {
  fs::copy(from, to, fs::copy_options::recursive);
}

// The book a change was made on as memory holds it once the change has returned or thrown:
// its name and its description. Nothing for a change that leaves no book open.
using Book_in_memory = std::optional<std::pair<std::string, std::string>>;

// One change to sweep: the data folder it starts from, made once, and the change itself, run
// on a copy of it. The change makes its own objects, as a run of the program would, and notes
// the book it leaves open.
struct Scenario {
  std::function<void(const fs::path& data, const fs::path& aside)> prepare;
  std::function<void(const fs::path& data, const fs::path& aside, Book_in_memory& memory)> change;
};

// Makes the change on the open book and notes the book as memory then holds it, whether the
// change returns or throws.
void change_noting_memory(Book& book, const std::function<void(Book& book)>& change, Book_in_memory& memory) {
  const auto note = [&] {
    if (book.is_valid()) memory.emplace(book.name(), describe(book));
  };
  try {
    change(book);
  } catch (...) {
    note();
    throw;
  }
  note();
}

// The book in memory must be the one of that name that a fresh open finds in the state.
void expect_memory_shows(const Book_in_memory& memory, const Data_folder_state& state) {
  if (!memory) return;
  const auto stored = state.find(memory->first);
  if (stored == state.end())
    ADD_FAILURE() << "the book in memory, \"" << memory->first << "\", is not in the data folder";
  else
    EXPECT_EQ(memory->second, stored->second) << "the book in memory";
}

// How a run ended, as the caller of the change saw it.
enum class Outcome { done, nothing_changed, unfinished };

Outcome run_change(const Scenario& scenario, const fs::path& data, const fs::path& aside,
                   Book_in_memory& memory) {
  memory.reset();
  try {
    scenario.change(data, aside, memory);
    return Outcome::done;
  } catch (const platform::Durable_change::unfinished&) {
    return Outcome::unfinished;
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
    before_ = open_and_describe(before.data());
    const Run after = fresh_run();
    Faulty_file_calls counting(0, Faulty_file_calls::Fault::fail);
    Book_in_memory memory;
    {
      const platform::Scoped_file_calls calls(counting);
      EXPECT_EQ(run_change(scenario_, after.data(), after.aside(), memory), Outcome::done);
    }
    after_ = open_and_describe(after.data());
    expect_memory_shows(memory, after_);
    EXPECT_NE(before_, after_) << "the change changes nothing";
    call_count_ = counting.calls();
  }

  // The Nth call fails: a failure before the change stands must say that nothing changed, and
  // leave exactly the data folder of before, and the book in memory as it was; once it stands,
  // the caller is told so, and memory shows the change.
  void sweep_failures() {
    long position = 1;
    for (;; ++position) {
      SCOPED_TRACE("call " + std::to_string(position) + " fails");
      const Run run = fresh_run();
      Faulty_file_calls calls(position, Faulty_file_calls::Fault::fail);
      Outcome outcome;
      Book_in_memory memory;
      {
        const platform::Scoped_file_calls in_place(calls);
        outcome = run_change(scenario_, run.data(), run.aside(), memory);
      }
      if (!calls.reached()) break;
      const Data_folder_state state = open_and_describe(run.data());
      const Data_folder_state& expected = outcome == Outcome::nothing_changed ? before_ : after_;
      EXPECT_EQ(state, expected);
      expect_memory_shows(memory, expected);
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_EQ(position, call_count_ + 1);
  }

  // The process is killed at the Nth call; the next one to open the data folder finds it
  // either before or after the change.
  void sweep_crashes() {
    long position = 1;
    for (;; ++position) {
      SCOPED_TRACE("killed at call " + std::to_string(position));
      const Run run = fresh_run();
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        Faulty_file_calls calls(position, Faulty_file_calls::Fault::kill);
        const platform::Scoped_file_calls in_place(calls);
        Book_in_memory memory;
        ::_exit(run_change(scenario_, run.data(), run.aside(), memory) == Outcome::done ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
        break;
      }
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      const Data_folder_state state = open_and_describe(run.data());
      EXPECT_TRUE(state == before_ || state == after_);
      if (::testing::Test::HasFailure()) return;
    }
    EXPECT_EQ(position, call_count_ + 1);
  }

  // The change is run once while every call is noted; at each sync, and after the last call,
  // the data folder that a power cut would leave (what was synced, and any choice of what was
  // not) is opened afresh and found either before or after the change. What a change reported
  // as done must have made last.
  void sweep_power_cuts() {
    const Run run = fresh_run();
    const Temporary_folder work(folder_for_runs());
    testing::Power_cut_calls calls(run.data(), work / "snit", [&](const fs::path& state) {
      if (::testing::Test::HasFailure()) return;
      const std::string files = listing(state);
      const Data_folder_state found = open_and_describe(state);
      if (found != before_ && found != after_) ADD_FAILURE() << "a power cut leaves a third state; the files:\n" << files;
    });
    Outcome outcome;
    Book_in_memory memory;
    {
      const platform::Scoped_file_calls in_place(calls);
      outcome = run_change(scenario_, run.data(), run.aside(), memory);
      calls.finish();
    }
    EXPECT_EQ(outcome, Outcome::done);
    calls.check_synced_state([&](const fs::path& state) { EXPECT_EQ(open_and_describe(state), after_); });
    EXPECT_GT(calls.states_checked(), 2u);
  }

private:
  // A copy of the starting point for one run.
  class Run {
  public:
    explicit Run(const fs::path& start) {
      copy_folder(start / "data", folder_ / "data");
      copy_folder(start / "aside", folder_ / "aside");
    }
    fs::path data() const { return folder_ / "data"; }
    fs::path aside() const { return folder_ / "aside"; }

  private:
    Temporary_folder folder_{folder_for_runs()};
  };

  Run fresh_run() const { return Run(start_.path()); }

  Scenario scenario_;
  testing::Program_temporary_folder temporary_;
  Temporary_folder start_{folder_for_runs()};
  Data_folder_state before_;
  Data_folder_state after_;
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
    [](const fs::path& data, const fs::path&, Book_in_memory& memory) {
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
    [](const fs::path& data, const fs::path& aside, Book_in_memory&) {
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
    [](const fs::path& data, const fs::path& aside, Book_in_memory&) {
      Talvero_user_files(data).restore_system(aside / "backup");
    },
};

const Scenario creating_a_book{
    prepare_book_with_vouchers,
    [](const fs::path& data, const fs::path&, Book_in_memory&) {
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
      [change](const fs::path& data, const fs::path& aside, Book_in_memory& memory) {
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
