#pragma once
// The standard charts of accounts that the installation ships, from which a new book takes
// its chart.

#include "talvero_engine/data_folder/installation.h"
#include "talvero_engine/records/chart_of_accounts.h"

#include <filesystem>
#include <string>
#include <vector>

namespace valnor {

class Standard_charts {
public:
  // Every file of the installation's chart folder whose extension is ".csv" in any case,
  // by file name in byte order. Throws std::runtime_error "Talvero er ikke korrekt
  // installeret: kontoplaner ikke fundet" when there is none, and
  // std::filesystem::filesystem_error when the folder cannot be listed.
  explicit Standard_charts(const Installation& installation);

  // File names with their extension, without a folder.
  const std::vector<std::string>& names() const { return names_; }
  // The names as the chart view offers them: the greatest first, so that of two editions of
  // a chart named by their year the newer comes first.
  std::vector<std::string> names_greatest_first() const;
  // The chart file of a name from names().
  std::filesystem::path path_of(const std::string& name) const;
  // The chart of a name from names(), read as a plain file. Throws std::runtime_error "Fejl
  // ved læsning af fil med kontoplan, \"<path>\":\n<reason>".
  Chart_of_accounts read(const std::string& name) const;

private:
  const Installation& installation_;
  std::vector<std::string> names_;
};

}  // namespace valnor
