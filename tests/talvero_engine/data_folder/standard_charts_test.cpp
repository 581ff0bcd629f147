#include "talvero_engine/data_folder/standard_charts.h"

#include "support/expect_error.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Temporary_folder;
using testing::write_file;

// A copy of the installation's resources whose chart folder holds exactly the given entries.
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

  Installation installation() const {
    return Installation((root_ / "talvero").string(), data_ / "Talvero");
  }
  std::filesystem::path charts() const { return root_ / "Resources" / "kontoplaner"; }

private:
  Temporary_folder root_;
  Temporary_folder data_;
};

TEST(standard_charts_test, lists_the_csv_files_in_byte_order) {
  const Charts_installation setup({"Zebra.csv", "Åge.CSV", "Aalborg.csv", "noter.txt", "csv", "gammel.csv.bak",
                                   "mappe.csv/"});
  const Installation installation = setup.installation();
  const Standard_charts charts(installation);
  // A folder named like a chart is listed too: the reader refuses it, which the start-up
  // check then reports.
  EXPECT_EQ(charts.names(), (std::vector<std::string>{"Aalborg.csv", "Zebra.csv", "mappe.csv", "Åge.CSV"}));
  EXPECT_EQ(charts.path_of("Zebra.csv"), installation.chart_templates_folder() / "Zebra.csv");
}

TEST(standard_charts_test, an_installation_without_charts_is_not_installed_correctly) {
  const Charts_installation setup({"noter.txt"});
  const Installation installation = setup.installation();
  testing::expect_runtime_error([&] { Standard_charts charts(installation); },
                                "Talvero er ikke korrekt installeret: kontoplaner ikke fundet");
}

TEST(standard_charts_test, the_shipped_charts_are_found) {
  Temporary_folder data;
  const Installation installation((std::filesystem::path(VALNOR_RESOURCES_DIR).parent_path() / "talvero").string(),
                                  data / "Talvero");
  EXPECT_EQ(Standard_charts(installation).names(),
            (std::vector<std::string>{"Handelsvirksomhed ApS.csv", "Servicevirksomhed, enkeltmand.csv"}));
}

}  // namespace
}  // namespace valnor
