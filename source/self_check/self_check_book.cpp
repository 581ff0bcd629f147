#include "self_check/self_check_book.h"

#include <sstream>
#include <string>

#include "core/simple_date.h"
#include "core/uuid_text.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/records/company_information.h"
#include "talvero_engine/records/customer_register.h"
#include "talvero_engine/book/debtor_settings.h"
#include "talvero_engine/records/invoice_list.h"
#include "talvero_engine/records/vat_codes.h"

namespace valnor {

namespace {

// Income with sales VAT, expenses with full and a quarter's deduction, a bank account with a
// shortcut, the three VAT accounts, and text and sum accounts that take no postings; a name
// holds both file separators. Fields are separated by TAB, which the reader finds from the
// header.
const std::string chart_before_extra_accounts =
    "konto\tnavn\ttype\tgenvej\tmoms\tsumfra\tvis\n"
    "5\ttekst;,æø\tt\t\t\t\t\n"
    "1000\tsalg1\ti\to\tS\t\t\n"
    "1001\tsalg-å\ti\tå\tS\t\t\n";
const std::string chart_after_extra_accounts =
    "1996\tsum omsæt\tsi\t\t\t10\t\n"
    "7400\tsmå\tu\ts\tK\t\t\n"
    "7995\tsum kontor\tsu\t\t\t5700\t\n"
    "9200\trest\tu\tr\tKK\t\t\n"
    "56000\tdebitorer\ta\t\t\t\tx\n"
    "58000\tbank\ta\tb\t\t\tx\n"
    "58995\tsum3\tsa\t\t\t54999\t\n"
    "86000\tsalgsmoms\tp\t\t\t\t\n"
    "86200\tkøbsmoms\tp\t\t\t\t\n"
    "86900\tmomsafregning\tp\t\t\t\t\n"
    "99999\tbalancekontrol\tsk\t\t\t1\tx\n";

// Full and reduced deduction of purchase VAT, and sales VAT; the VAT accounts are named, as
// users write them, not numbered.
const std::string vat_code_text =
    "momskode;momskonto;gyldig fra;procentsats;fradragsfaktor;kommentar\n"
    "K;købsmoms;1992-01-01;25;1;købsmoms\n"
    "S;salgsmoms;1992-01-01;25;1;salgsmoms\n"
    "KH;købsmoms;1992-01-01;25;0.5;købsmoms, halvt fradrag\n"
    "KK;købsmoms;1992-01-01;25;0.25;købsmoms, kvart fradrag ('restaurantmoms')\n";

}  // namespace

Self_check_book_folder::Self_check_book_folder(std::string_view program_path,
                                               const std::filesystem::path& temporary_folder)
    : installation_(std::string(program_path), temporary_folder / new_uuid_text()),
      user_files_(installation_.user_data_folder()) {}

Book Self_check_book_folder::new_book(const std::string& extra_income_accounts) {
  std::istringstream chart_input(chart_before_extra_accounts + extra_income_accounts + chart_after_extra_accounts);
  const Chart_of_accounts chart = read_chart_of_accounts(chart_input);
  std::istringstream vat_code_input(vat_code_text);
  const Vat_codes vat_codes = read_vat_codes(vat_code_input);
  return Book(&user_files_, &backup_settings_, &temporary_settings_, "verdensfirmaet 2024", Simple_date("13.12.23"),
              Simple_date("1.4.25"), chart, vat_codes, {}, Customer_register(), {}, Invoice_list(),
              Debtor_settings(), Company_information());
}

Book Self_check_book_folder::open_book(const std::string& name) {
  return Book(&user_files_, &backup_settings_, &temporary_settings_, name);
}

void Self_check_book_folder::allow_only(std::initializer_list<std::size_t> positions) {
  temporary_settings_ = Temporary_settings();
  for (const std::size_t position : positions) temporary_settings_[position] = true;
}

}  // namespace valnor
