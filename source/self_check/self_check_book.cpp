/*
 * Builds and reopens real books inside a throw-away data folder for the self-check suites. The
 * constructor makes an Installation in a fresh UUID-named folder under the temporary folder and
 * opens that installation's user files. new_book and open_book then give each Book pointers to
 * those user files and to the folder's own backup and temporary settings. allow_only rewrites
 * those temporary settings in place, so a change reaches books that already exist.
 */
#include "self_check/self_check_book.h"

#include <sstream>
#include <string>

#include "core/simple_date.h"
#include "core/uuid_text.h"
#include "self_check/sample_chart.h"
#include "talvero_engine/records/chart_of_accounts.h"
#include "talvero_engine/records/company_information.h"
#include "talvero_engine/records/customer_register.h"
#include "talvero_engine/book/debtor_settings.h"
#include "talvero_engine/records/invoice_list.h"
#include "talvero_engine/records/vat_codes.h"

namespace valnor {

namespace {

// A second income account with a Danish shortcut, and an expense account with a quarter's
// deduction of purchase VAT.
const std::string second_income_account = "1001\tsalg-å\ti\tå\tS\t\t\n";
const std::string restaurant_account = "9200\trest\tu\tr\tKK\t\t\n";

// Full and reduced deduction of purchase VAT, and sales VAT; the VAT accounts are named, as
// users write them, not numbered.
const std::string vat_code_text =
    "momskode;momskonto;gyldig fra;procentsats;fradragsfaktor;kommentar\n"
    "K;købsmoms;1992-01-01;25;1;købsmoms\n"
    "S;salgsmoms;1992-01-01;25;1;salgsmoms\n"
    "KH;købsmoms;1992-01-01;25;0.5;købsmoms, halvt fradrag\n"
    "KK;købsmoms;1992-01-01;25;0.25;købsmoms, kvart fradrag ('restaurantmoms')\n";

}  // namespace

// Order matters: user_files_ is built from installation_'s data folder, so installation_ must stay
// declared before it.
Self_check_book_folder::Self_check_book_folder(std::string_view program_path,
                                               const std::filesystem::path& temporary_folder)
    : installation_(std::string(program_path), temporary_folder / new_uuid_text()),
      user_files_(installation_.user_data_folder()) {}

Book Self_check_book_folder::new_book(const std::string& extra_income_accounts) {
  // The caller's extra rows come right after the 1001 row; with an empty argument the chart gains
  // only 1001 and the restaurant row, which goes in as the second argument.
  std::istringstream chart_input(sample_chart_text(second_income_account + extra_income_accounts, restaurant_account));
  const Chart_of_accounts chart = read_chart_of_accounts(chart_input);
  std::istringstream vat_code_input(vat_code_text);
  // The restaurant row's code KK reads here as a 0.25 deduction factor.
  const Vat_codes vat_codes = read_vat_codes(vat_code_input);
  return Book(&user_files_, &backup_settings_, &temporary_settings_, "verdensfirmaet 2024", Simple_date("13.12.23"),
              Simple_date("1.4.25"), chart, vat_codes, {}, Customer_register(), {}, Invoice_list(),
              Debtor_settings(), Company_information());
}

Book Self_check_book_folder::open_book(const std::string& name) {
  return Book(&user_files_, &backup_settings_, &temporary_settings_, name);
}

void Self_check_book_folder::allow_only(std::initializer_list<std::size_t> positions) {
  // Starting from a default Temporary_settings drops every earlier allowance, so an empty list
  // leaves none on and a repeated position only sets the same entry twice.
  temporary_settings_ = Temporary_settings();
  for (const std::size_t position : positions) temporary_settings_[position] = true;
}

}  // namespace valnor
