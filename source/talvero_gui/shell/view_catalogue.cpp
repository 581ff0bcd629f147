#include "talvero_gui/shell/view_catalogue.h"

#include "core/checks.h"

#include <map>

namespace valnor {

namespace {

std::map<now_showing_type, View_builder>& catalogue() {
  static std::map<now_showing_type, View_builder> builders;
  return builders;
}

}  // namespace

void install_view(now_showing_type kind, View_builder builder) {
  check_precondition(kind != now_showing_type::none && kind != now_showing_type::select, "install_view",
                     "kind != none && kind != select");
  if (builder.build)
    catalogue()[kind] = std::move(builder);
  else
    catalogue().erase(kind);
}

const View_builder* installed_view(now_showing_type kind) {
  const auto found = catalogue().find(kind);
  return found == catalogue().end() ? nullptr : &found->second;
}

}  // namespace valnor
