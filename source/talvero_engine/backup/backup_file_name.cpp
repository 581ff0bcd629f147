#include "talvero_engine/backup/backup_file_name.h"

#include "core/text_cleaning.h"
#include "core/timestamps.h"
#include "talvero_engine/vouchers/voucher_file_names.h"

namespace valnor {

namespace {

constexpr int max_book_name_bytes = 100;

}  // namespace

// The name is made safe before it is cut, which also repairs a name that is not valid UTF-8
// (it may come from a restored index), so the cut never splits a character.
std::string book_name_for_file_name(std::string_view book_name) {
  return byte_length_limit(max_book_name_bytes, make_safe_file_name(book_name));
}

std::filesystem::path book_backup_file_name(std::string_view book_name, const Backup_settings& settings) {
  return make_safe_file_name(local_timestamp_compact() + " - " + book_name_for_file_name(book_name) +
                             settings.book_backup_extension);
}

std::filesystem::path system_backup_file_name(const Backup_settings& settings) {
  return make_safe_file_name(local_timestamp_compact() + " - system" + settings.system_backup_extension);
}

}  // namespace valnor
