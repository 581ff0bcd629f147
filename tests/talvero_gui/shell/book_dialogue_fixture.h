#pragma once
// What the book dialogues and views are built over: the engine tests' data folder with its
// settings records and books made from a standard chart, and an installation over the
// program's resources.

#include "gui_support/gestures.h"
#include "gui_support/gui_session.h"
#include "support/temporary_folder.h"
#include "talvero_engine/book_test_support.h"
#include "talvero_engine/book/book.h"
#include "talvero_engine/data_folder/installation.h"
#include "talvero_engine/data_folder/talvero_user_files.h"

#include <filesystem>
#include <string>

namespace valnor::testing {

// A new book of 2024 over the standard chart, open, in the data folder.
inline Book new_standard_book(Talvero_user_files& user_files, const Backup_settings& backup_settings,
                              Temporary_settings& temporary_settings, const std::string& name) {
  return Book(&user_files, &backup_settings, &temporary_settings, name, period_start, period_end, standard_chart(),
              standard_vat_codes(), {}, {}, {}, {}, {}, {});
}

class Book_dialogue_test : public Gui_test, protected Book_environment {
protected:
  std::filesystem::path data_folder = data.path();
  Installation installation{(resources_folder().parent_path() / "talvero").string(), data_folder};
};

}  // namespace valnor::testing
