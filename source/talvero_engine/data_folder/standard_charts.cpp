#include "talvero_engine/data_folder/standard_charts.h"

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
  std::sort(names_.begin(), names_.end());
}

std::filesystem::path Standard_charts::path_of(const std::string& name) const {
  return installation_.chart_templates_folder() / name;
}

}  // namespace valnor
