#include "core/danish_text.h"

#include <algorithm>

#include <boost/locale/conversion.hpp>
#include <boost/locale/generator.hpp>
#include <boost/locale/localization_backend.hpp>

namespace valnor {
namespace {

constexpr const char* danish_locale_name = "da_DK.UTF-8";

// The ICU back end is chosen on a private copy of the back-end manager, so the collation is
// the same whatever locales the system has generated, and nothing process-wide changes.
boost::locale::generator make_generator() {
  boost::locale::localization_backend_manager manager = boost::locale::localization_backend_manager::global();
  manager.select("icu");
  return boost::locale::generator(manager);
}

// Generating a locale is costly, so each thread does it once and then only reads it.
const std::locale& thread_danish_locale() {
  thread_local std::locale slot;
  thread_local bool tried = false;
  if (!tried) {
    tried = true;
    try {
      slot = make_generator()(danish_locale_name);
    } catch (const std::exception&) {
      try {
        slot = make_generator()("");
      } catch (const std::exception&) {
        // The slot keeps its copy of the global locale; case and order then follow that.
      }
    }
  }
  return slot;
}

}  // namespace

std::locale danish_locale() { return thread_danish_locale(); }

std::string danish_upper_case(std::string_view text) {
  return boost::locale::to_upper(text.data(), text.data() + text.size(), thread_danish_locale());
}

std::string danish_lower_case(std::string_view text) {
  // Danish lower-cases A to Z as English does, so ASCII text, as most keys of a book are, needs
  // no locale: a book whose keys are all ASCII opens without generating one.
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string lower(text);
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
  }
  return boost::locale::to_lower(text.data(), text.data() + text.size(), thread_danish_locale());
}

bool danish_less(std::string_view a, std::string_view b) {
  const auto& collator = std::use_facet<std::collate<char>>(thread_danish_locale());
  return collator.compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) < 0;
}

std::string danish_sort_key(std::string_view text) {
  const auto& collator = std::use_facet<std::collate<char>>(thread_danish_locale());
  return collator.transform(text.data(), text.data() + text.size());
}

}  // namespace valnor
