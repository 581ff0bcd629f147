#include "talvero_gui/shell/view_catalogue.h"

#include "core/checks.h"

#include <map>

namespace valnor {

namespace {

std::map<Now_showing_type, View_builder>& catalogue() {
  static std::map<Now_showing_type, View_builder> builders;
  return builders;
}

}  // namespace

void install_view(Now_showing_type kind, View_builder builder) {
  check_precondition(kind != Now_showing_type::none && kind != Now_showing_type::select, "install_view",
                     "kind != none && kind != select");
  if (builder.build)
    catalogue()[kind] = std::move(builder);
  else
    catalogue().erase(kind);
}

const View_builder* installed_view(Now_showing_type kind) {
  const auto found = catalogue().find(kind);
  return found == catalogue().end() ? nullptr : &found->second;
}

}  // namespace valnor
