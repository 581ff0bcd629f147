/*
 * Opens another book only long enough to read its chart of accounts, and turns a refused lock into
 * a message for the user.
 */
#include "talvero_engine/data_folder/other_book_chart.h"

#include "core/sentinel.h"
#include "talvero_engine/data_folder/book_owner.h"
#include "talvero_engine/data_folder/talvero_user_files.h"
#include "talvero_engine/records/book_file_names.h"

#include <stdexcept>

namespace valnor {

Chart_of_accounts read_other_book_chart(Talvero_user_files& user_files, const std::string& name) {
  Book_owner owner;
  try {
    owner = user_files.open_book(name);
  } catch (const Sentinel::lock_failed&) {
    throw std::runtime_error("Regnskabet '" + name + "' kunne ikke åbnes - det er i brug");
  }
  // owner is destroyed on return, after the chart is read, so the lock is held for the whole read.
  return read_chart_of_accounts_file(chart_of_accounts_file_path(owner.get_folder()));
}

}  // namespace valnor
