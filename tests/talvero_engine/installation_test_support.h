#pragma once
// A copy of the installation's resources that a test may change.

#include "support/temporary_folder.h"
#include "talvero_engine/data_folder/installation.h"

#include <filesystem>
#include <initializer_list>
#include <string>

namespace valnor::testing {

// The resources copied, with a chart folder that holds exactly the given entries (a name
// ending in "/" is a folder).
class Charts_installation {
public:
  explicit Charts_installation(std::initializer_list<const char*> chart_entries) {
    std::filesystem::copy(VALNOR_RESOURCES_DIR, root_ / "Resources", std::filesystem::copy_options::recursive);
    const std::filesystem::path charts = root_ / "Resources" / "kontoplaner";
    std::filesystem::remove_all(charts);
    std::filesystem::create_directory(charts);
    for (const char* entry : chart_entries) {
      const std::string name = entry;
      if (name.ends_with('/'))
        std::filesystem::create_directory(charts / name);
      else
        write_file(charts / name, "");
    }
  }

  Installation installation() const { return Installation((root_ / "talvero").string(), data_ / "Talvero"); }
  std::filesystem::path charts() const { return root_ / "Resources" / "kontoplaner"; }

private:
  Temporary_folder root_;
  Temporary_folder data_;
};

// The installation as shipped, with a data folder of its own.
struct Shipped_installation {
  Temporary_folder data;
  Installation installation{(std::filesystem::path(VALNOR_RESOURCES_DIR).parent_path() / "talvero").string(),
                            data / "Talvero"};
};

}  // namespace valnor::testing
