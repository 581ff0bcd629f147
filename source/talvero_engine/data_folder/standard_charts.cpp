/*
 * Lists the installation's chart templates once, at construction, and keeps the names sorted. The
 * other methods build paths from those names and read a chart only when its name is in the list.
 */
#include "talvero_engine/data_folder/standard_charts.h"

#include "core/checks.h"
#include "core/danish_text.h"

#include <algorithm>
#include <stdexcept>

namespace valnor {

Standard_charts::Standard_charts(const Installation& installation) : installation_(installation) {
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(installation.chart_templates_folder()))
    if (danish_lower_case(entry.path().extension().string()) == ".csv")
      names_.push_back(entry.path().filename().string());
  if (names_.empty()) throw std::runtime_error("Talvero er ikke korrekt installeret: kontoplaner ikke fundet");
  // Byte order puts "2023.csv" before "2024.csv"; names_greatest_first reverses it.
  std::sort(names_.begin(), names_.end());
}

std::filesystem::path Standard_charts::path_of(const std::string& name) const {
  return installation_.chart_templates_folder() / name;
}

std::vector<std::string> Standard_charts::names_greatest_first() const {
  return {names_.rbegin(), names_.rend()};
}

Chart_of_accounts Standard_charts::read(const std::string& name) const {
  // A name not in the list, such as one with a folder in front, fails the precondition.
  check_precondition(std::find(names_.begin(), names_.end(), name) != names_.end(), "Standard_charts::read",
                     "name is one of names()");
  return Chart_of_accounts(path_of(name));
}

}  // namespace valnor
