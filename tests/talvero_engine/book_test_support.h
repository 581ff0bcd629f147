#pragma once
// A data folder with the program's settings records, books made from the installation's chart
// and VAT codes, and the means to put a book folder into a chosen state.

#include "core/fingerprint_protected_file.h"
#include "platform/durable_file.h"
#include "support/file_faults.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/records/book_metadata.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace valnor::testing {

inline std::filesystem::path resources_folder() { return VALNOR_RESOURCES_DIR; }

// 1100 is an income account, 5310 the bank, 5220 has the shortcut "&deb", 2990 "&pr" and
// 5620 "&or".
inline Chart_of_accounts standard_chart() {
  return Chart_of_accounts(resources_folder() / "kontoplaner" / "Servicevirksomhed, enkeltmand.csv");
}

inline Vat_codes standard_vat_codes() { return Vat_codes(resources_folder() / "momskoder.csv"); }

inline const Simple_date period_start(2024, 1, 1);
inline const Simple_date period_end(2024, 12, 31);

// What a new book is made of, apart from its name and period.
struct Book_content {
  Chart_of_accounts chart = standard_chart();
  Vat_codes vat_codes = standard_vat_codes();
  std::vector<Daybook_entry> daybook;
  Customer_register customers;
  std::vector<Product> products;
  Invoice_list invoices;
  Debtor_settings debtor_settings;
  Company_information company_information;
};

// The user's data folder and the settings records every book points to.
struct Book_environment {
  Temporary_folder data;
  Talvero_user_files user_files{data.path()};
  Backup_settings backup_settings;
  Temporary_settings temporary_settings;

  Book new_book(const std::string& name, const Book_content& content = {}, Simple_date start = period_start,
                Simple_date end = period_end) {
    return Book(&user_files, &backup_settings, &temporary_settings, name, start, end, content.chart,
                content.vat_codes, content.daybook, content.customers, content.products, content.invoices,
                content.debtor_settings, content.company_information);
  }

  Book open(const std::string& name) { return Book(&user_files, &backup_settings, &temporary_settings, name); }

  Book restore(const std::filesystem::path& source) {
    return Book(&user_files, &backup_settings, &temporary_settings, source);
  }

  // The folder of a book made by new_book in an empty data folder: the first is "1".
  std::filesystem::path folder(int number = 1) const { return data / std::to_string(number); }
};

// Replaces a book file and its checksum, as the program itself would have written them.
inline void rewrite_book_file(const std::filesystem::path& path, const std::string& bytes) {
  write_file(path, bytes);
  write_fingerprint(path);
}

// Changes one key of a book folder's master data behind the program's back, checksum included.
inline void set_stored_metadata(const std::filesystem::path& folder, const std::string& key, const std::string& value) {
  const std::filesystem::path path = folder / "stamdata.csv";
  Book_metadata metadata = read_book_metadata(path);
  metadata.set(key, value);
  write_book_metadata(path, false, metadata);
}

inline std::string stored_metadata(const std::filesystem::path& folder, const std::string& key) {
  return read_book_metadata(folder / "stamdata.csv").get(key);
}

// Removes data files and their checksums, to make a folder of an older format.
inline void remove_book_files(const std::filesystem::path& folder, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    std::filesystem::remove_all(folder / name);
    std::filesystem::remove(checksum_path(folder / name));
  }
}

// Every file below the folder by its relative path, with its bytes.
inline std::map<std::string, std::string> folder_contents(const std::filesystem::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file())
      contents[entry.path().lexically_relative(folder).string()] = read_file(entry.path());
  return contents;
}

// The posted journal of a small book whose accounts balance: one sale of 1.000 kr paid into
// the bank. The amounts are given as stored, so a caller can store them with either sign.
inline std::string journal_with_one_sale(const std::string& bank_amount, const std::string& income_amount) {
  return "\"sekvensnummer\";\"tid\";\"bilagsnummer\";\"dato\";\"tekst\";\"konto\";\"beløb\"\n"
         "\"1\";\"2024-01-01T08:00:00Z|a|b\";;\"2024-01-01\";\"Regnskab oprettet\";;\n"
         "\"2\";\"2024-03-01T08:00:00Z|a|b\";\"1\";\"2024-03-01\";\"Salg\";\"5310\";\"" +
         bank_amount +
         "\"\n"
         "\"3\";\"2024-03-01T08:00:00Z|a|b\";\"1\";\"2024-03-01\";\"Salg\";\"1100\";\"" +
         income_amount + "\"\n";
}

// A write that meets this fails: a folder, not empty, where the file or the pending checksum
// of a file would go. Running as root, the tests cannot use permissions for that.
class Obstacle {
public:
  explicit Obstacle(std::filesystem::path path) : path_(std::move(path)) {
    std::filesystem::create_directories(path_);
    write_file(path_ / "x", "x");
  }
  ~Obstacle() { std::filesystem::remove_all(path_); }
  Obstacle(const Obstacle&) = delete;
  Obstacle& operator=(const Obstacle&) = delete;

private:
  std::filesystem::path path_;
};

// While it lives, every write of the file fails as a full disk would, before anything of it
// is in place: the temporary file its new content goes into cannot be made. Inside a change
// of the book that fails the whole change.
class Unwritable_file {
public:
  explicit Unwritable_file(const std::filesystem::path& file)
      : calls_([file](const std::filesystem::path& path) {
          const std::optional<platform::Temporary_file_name> name =
              platform::read_temporary_file_name(path.filename().string());
          return name && name->target == file.filename().string() && path.parent_path() == file.parent_path();
        }),
        in_place_(calls_) {}

private:
  Faulty_file_calls calls_;
  platform::Scoped_file_calls in_place_;
};

// The pending checksum is written before a data file is put in place, so an obstacle there
// makes that one file's write fail and leaves the file as it was.
inline std::filesystem::path pending_checksum_of(const std::filesystem::path& path) {
  return pending_checksum_path(path);
}

}  // namespace valnor::testing
