/*
 * Tests Standard_charts, which lists the chart files in an installation's chart folder and reads a
 * chosen one. Charts_installation builds an installation whose chart folder holds the given
 * entries, and a trailing slash makes an entry a folder. Names that end in .csv, in either case,
 * are kept and sorted by their bytes. So upper-case ASCII comes before lower case, and Å, which
 * lies outside ASCII, comes after both.
 */
#include "talvero_engine/data_folder/standard_charts.h"

#include "support/expect_error.h"
#include "support/temporary_folder.h"
#include "talvero_engine/installation_test_support.h"

#include <gtest/gtest.h>

namespace valnor {
namespace {

using testing::Charts_installation;
using testing::Temporary_folder;
using testing::write_file;

TEST(standard_charts_test, lists_the_csv_files_in_byte_order) {
  // Only a ".csv" ending counts. "csv" with no dot, "noter.txt" and "gammel.csv.bak" are left out,
  // while "Åge.CSV" is kept despite its upper case.
  const Charts_installation setup({"Zebra.csv", "Åge.CSV", "Aalborg.csv", "noter.txt", "csv", "gammel.csv.bak",
                                   "mappe.csv/"});
  const Installation installation = setup.installation();
  const Standard_charts charts(installation);
  // A folder named like a chart is listed too: the reader refuses it, which the start-up
  // check then reports.
  EXPECT_EQ(charts.names(), (std::vector<std::string>{"Aalborg.csv", "Zebra.csv", "mappe.csv", "Åge.CSV"}));
  EXPECT_EQ(charts.path_of("Zebra.csv"), installation.chart_templates_folder() / "Zebra.csv");
}

TEST(standard_charts_test, the_chart_view_offers_the_greatest_name_first_and_reads_the_chosen_chart) {
  const Charts_installation setup({"a.csv", "b.CSV", "readme.txt"});
  write_file(setup.charts() / "b.CSV",
             "\"Kontonummer\";\"Tekst\";\"Kontotype\"\n\"1000\";\"Salg\";\"i\"\n\"900\";\"Bank\";\"a\"\n");
  const Installation installation = setup.installation();
  const Standard_charts charts(installation);
  // The names come in reverse byte order, so b.CSV comes before a.csv.
  EXPECT_EQ(charts.names_greatest_first(), (std::vector<std::string>{"b.CSV", "a.csv"}));
  EXPECT_TRUE(charts.read("a.csv").account_descriptions().empty());
  // A damaged chart names its file.
  testing::expect_runtime_error([&] { charts.read("b.CSV"); },
                                "Fejl ved læsning af fil med kontoplan, \"" + (setup.charts() / "b.CSV").string() +
                                    "\":\nFejl ved behandling af linie 3 af kontoplan: kontonummer er ude af sekvens");
}

TEST(standard_charts_test, an_installation_without_charts_is_not_installed_correctly) {
  const Charts_installation setup({"noter.txt"});
  const Installation installation = setup.installation();
  // With no .csv file in the chart folder, the constructor throws.
  testing::expect_runtime_error([&] { Standard_charts charts(installation); },
                                "Talvero er ikke korrekt installeret: kontoplaner ikke fundet");
}

TEST(standard_charts_test, the_shipped_charts_are_found) {
  Temporary_folder data;
  // The program path is placed in the parent of the resource folder, so the shipped resources sit
  // beside it.
  const Installation installation((std::filesystem::path(VALNOR_RESOURCES_DIR).parent_path() / "talvero").string(),
                                  data / "Talvero");
  EXPECT_EQ(Standard_charts(installation).names(),
            (std::vector<std::string>{"Handelsvirksomhed ApS.csv", "Servicevirksomhed, enkeltmand.csv"}));
}

}  // namespace
}  // namespace valnor
