#pragma once
// Small helpers shared by the tests of the data folder.

#include "talvero_engine/talvero_user_files.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace valnor::testing {

inline const std::string heading_row = "\"Talvero\";\"1\";\"1.0.0.0 t1\"\n";

inline std::string lock_failed_text(const std::filesystem::path& guarded) {
  return "Låsning af \"" + guarded.string() + "\" mislykkedes";
}

// Books made through the object, each kept as a complete book would be.
inline void create_books(Talvero_user_files& files, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    Book_owner owner = files.create_book(name);
    owner.keep = 1;
  }
}

}  // namespace valnor::testing
