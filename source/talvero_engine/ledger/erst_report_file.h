#pragma once
// The ERST report file that the authority's upload takes: one line per standard account with
// its balance in whole kroner, separated by ";", and the choice of its name.

#include "talvero_engine/ledger/erst_mapping.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace valnor {

// UTF-8 without byte-order mark, lines ending in LF, fields without quotes. Line 1 is
// "KONTONUMMER_20230131;KONTONAVN_20230131;VAERDI_20230131"; then, for each record in
// standard account order, its number, its text and its rounded balance in whole kroner
// ("-501", "0"). A TAB in a text becomes a blank, other control characters are left out, and a
// ";" becomes ",", so every line holds exactly three fields.
std::string erst_report_text(const Erst_account_records& records);

// Writes the report durably: the file appears whole or not at all, and a file of that name is
// replaced only by a complete report; once the report is in place it is made, even when its
// folder could not be synced after it (that is logged). Throws std::runtime_error "Fejl ved oprettelse af
// indberetningsfil:\n" followed by what failed, naming the file, and on a line of its own why
// (a full disk, a missing folder, ...).
void write_erst_report_file(const std::filesystem::path& path, const Erst_account_records& records);

// "<time stamp> - <book name> - indberetning", made safe as a file name; the time stamp is the
// local time as YYYYMMDDTHHMMSS.
std::string proposed_erst_report_file_name(std::string_view timestamp, std::string_view book_name);

// The warning for a chosen name that does not end exactly in ".csv" (letter case counts),
// which the upload may not take for a CSV file; empty when it does. The file is written all
// the same.
std::string erst_report_file_name_warning(const std::filesystem::path& path);

}  // namespace valnor
