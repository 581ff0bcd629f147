/*
 * Keeps the installed view builders, menu dialogues and the one voucher files dialogue in
 * function-local statics, so start-up code can fill them before any window asks for an entry.
 * Installing an empty callable removes an entry. The lookups return pointers into the stored
 * entries, or null when there is none.
 */
#include "talvero_gui/shell/view_catalogue.h"

#include "core/checks.h"

#include <map>

namespace valnor {

namespace {

// The map is built on the first call, so installing from start-up code does not depend on the
// order in which other files' statics are initialised.
std::map<Now_showing_type, View_builder>& views() {
  static std::map<Now_showing_type, View_builder> builders;
  return builders;
}

std::map<Command, Installed_menu_dialogue>& menu_dialogues() {
  static std::map<Command, Installed_menu_dialogue> dialogues;
  return dialogues;
}

Voucher_files_dialogue& voucher_files_dialogue() {
  static Voucher_files_dialogue dialogue;
  return dialogue;
}

// An empty entry removes the key; any other replaces what the key had.
template <class Key, class Entry>
void install(std::map<Key, Entry>& entries, Key key, Entry entry) {
  if (entry)
    entries[key] = std::move(entry);
  else
    entries.erase(key);
}

// The pointer points into the map: a later install for the same key changes what it points at, and
// removing the key leaves it dangling.
template <class Key, class Entry>
const Entry* find(const std::map<Key, Entry>& entries, Key key) {
  const auto found = entries.find(key);
  return found == entries.end() ? nullptr : &found->second;
}

}  // namespace

void install_view(Now_showing_type kind, View_builder builder) {
  check_precondition(kind != Now_showing_type::none && kind != Now_showing_type::select, "install_view",
                     "kind != none && kind != select");
  install(views(), kind, std::move(builder));
}

const View_builder* installed_view(Now_showing_type kind) { return find(views(), kind); }

// The stored entry pairs the callable with its effect, so only the dialogue is tested for
// emptiness, and installing again replaces both the dialogue and the effect.
void install_menu_dialogue(Command command, Menu_dialogue dialogue, Dialogue_effect effect) {
  if (dialogue)
    menu_dialogues()[command] = {std::move(dialogue), effect};
  else
    menu_dialogues().erase(command);
}

const Installed_menu_dialogue* installed_menu_dialogue(Command command) { return find(menu_dialogues(), command); }

void install_voucher_files_dialogue(Voucher_files_dialogue dialogue) {
  voucher_files_dialogue() = std::move(dialogue);
}

const Voucher_files_dialogue* installed_voucher_files_dialogue() {
  // An empty std::function tests false, so removal is assigning an empty one; the stored object
  // itself exists from its first use on.
  return voucher_files_dialogue() ? &voucher_files_dialogue() : nullptr;
}

}  // namespace valnor
