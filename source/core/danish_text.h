#pragma once
// Danish case mapping and collation of UTF-8 text, through a per-thread Danish locale.

#include <algorithm>
#include <cstddef>
#include <locale>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace valnor {

// A copy of the calling thread's Danish locale, made on the thread's first call. It never
// touches the process's global locale, and needs no generated system locale: the collator
// comes from ICU. When no Danish locale can be made, a fallback is used instead of an error.
std::locale danish_locale();

// "æøå" becomes "ÆØÅ" and back.
std::string danish_upper_case(std::string_view text);
std::string danish_lower_case(std::string_view text);

// True when a sorts before b in Danish: æ, ø and å after z in that order, "aa" as "å", and
// letter case only deciding between otherwise equal texts.
bool danish_less(std::string_view a, std::string_view b);

// A key whose byte order is the order of danish_less, for sorting many texts: each text is
// collated once instead of at every comparison.
std::string danish_sort_key(std::string_view text);

// Sorts the items by the Danish order of the text each one gives, and items whose texts
// collate alike by then. Collating costs far more than comparing two keys, so each distinct
// text is collated once instead of at every comparison.
template <class Item, class Text_of, class Then>
void sort_in_danish_order(std::vector<Item>& items, Text_of text_of, Then then) {
  std::unordered_map<std::string, std::string> keys;
  // The keys stay where the map put them, whatever it adds later.
  std::vector<std::pair<const std::string*, std::size_t>> order;
  order.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string& text = text_of(items[i]);
    auto key = keys.find(text);
    if (key == keys.end()) key = keys.emplace(text, danish_sort_key(text)).first;
    order.emplace_back(&key->second, i);
  }
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    if (*a.first != *b.first) return *a.first < *b.first;
    return then(items[a.second], items[b.second]);
  });
  std::vector<Item> sorted;
  sorted.reserve(items.size());
  for (const auto& entry : order) sorted.push_back(std::move(items[entry.second]));
  items = std::move(sorted);
}

// Items whose texts collate alike keep no defined order among themselves.
template <class Item, class Text_of>
void sort_in_danish_order(std::vector<Item>& items, Text_of text_of) {
  sort_in_danish_order(items, text_of, [](const Item&, const Item&) { return false; });
}

}  // namespace valnor
