/*
 * Asks fontconfig which family it would pick for a pattern: parse, apply the configured and
 * default substitutions, match, then read the match's first family. A failure at any step gives
 * nothing, and Pattern destroys both patterns on every path.
 */
#include "platform/font_family.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace valnor::platform {

namespace {

struct Pattern_destroyer {
  void operator()(FcPattern* pattern) const noexcept { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, Pattern_destroyer>;

}  // namespace

std::optional<std::string> matching_font_family(const std::string& pattern) {
  if (!FcInit()) return std::nullopt;
  const Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str())));
  if (!wanted) return std::nullopt;
  // Without these substitutions a generic alias such as "sans-serif" would match no real family.
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  const Pattern match(FcFontMatch(nullptr, wanted.get(), &result));
  if (!match || result != FcResultMatch) return std::nullopt;
  FcChar8* family = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch || !family) return std::nullopt;
  // family points into match, so it is copied before match is destroyed.
  return std::string(reinterpret_cast<const char*>(family));
}

}  // namespace valnor::platform
