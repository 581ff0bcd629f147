/*
 * Builds the proposed name for a closed book's post-close entries file from a compact local
 * timestamp and the book's name, made safe as a file name.
 */
#include "talvero_engine/year_end/post_close_entries_file_name.h"

#include "core/timestamps.h"
#include "talvero_engine/backup/backup_file_name.h"
#include "talvero_engine/vouchers/voucher_file_names.h"

namespace valnor {

std::string post_close_entries_file_name(std::string_view book_name) {
  return make_safe_file_name(local_timestamp_compact() + " efterposteringer fra " +
                             book_name_for_file_name(book_name));
}

}  // namespace valnor
