/*
 * Turns the build-set VALNOR_UPLOAD_KEY into the upload key at compile time. Its twenty characters
 * are checked to be printable and not blank, and then two TABs are appended.
 */
#include "talvero_engine/records/text_constants.h"

#include <algorithm>

namespace valnor {

namespace {

#ifndef VALNOR_UPLOAD_KEY
#error "VALNOR_UPLOAD_KEY must be set by the build"
#endif

constexpr std::string_view configured_key = VALNOR_UPLOAD_KEY;
static_assert(configured_key.size() == 20, "the upload key has 20 characters before its TABs");
static_assert(std::ranges::all_of(configured_key, [](char c) { return c > ' ' && c <= '~'; }),
              "the upload key's characters are printable");

constexpr std::array<char, 22> assembled_key = [] {
  std::array<char, 22> key{};
  std::ranges::copy(configured_key, key.begin());
  key[20] = '\t';
  key[21] = '\t';
  return key;
}();

}  // namespace

// constinit makes the view valid before any dynamic initialization, so static initializers in
// other files may read it.
constinit const std::string_view upload_key(assembled_key.data(), assembled_key.size());

}  // namespace valnor
