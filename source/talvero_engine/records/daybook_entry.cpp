#include "talvero_engine/records/daybook_entry.h"

#include <stdexcept>

#include "core/csv.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "talvero_engine/records/book_file.h"

namespace valnor {

namespace {

const csv::options written_as{';', true};

}  // namespace

bool Daybook_entry::is_empty() const { return bilag.empty() && dato.empty() && !has_content(); }

bool Daybook_entry::has_content() const {
  return !tekst.empty() || !konto.empty() || !moms.empty() || !til_debet.empty() || !fra_kredit.empty() ||
         !modkonto.empty();
}

std::vector<std::string> daybook_header() {
  return {"bilag", "dato", "tekst", "konto", "moms", "til (debet)", "fra (kredit)", "modkonto"};
}

std::vector<std::string> daybook_entry_to_row(const Daybook_entry& entry) {
  return {entry.bilag, entry.dato,      entry.tekst,      entry.konto,
          entry.moms,  entry.til_debet, entry.fra_kredit, entry.modkonto};
}

Daybook_entry daybook_entry_from_row(const std::vector<std::string>& row) {
  return {csv::field_or_empty(row, 0), csv::field_or_empty(row, 1), csv::field_or_empty(row, 2),
          csv::field_or_empty(row, 3), csv::field_or_empty(row, 4), csv::field_or_empty(row, 5),
          csv::field_or_empty(row, 6), csv::field_or_empty(row, 7)};
}

std::ostream& operator<<(std::ostream& stream, const Daybook_entry& entry) {
  return stream << entry.bilag << ", " << entry.dato << ", " << entry.tekst << ", " << entry.konto << ", " << entry.moms
                << ", " << entry.til_debet << ", " << entry.fra_kredit << ", " << entry.modkonto;
}

void write_daybook(std::ostream& output, const std::vector<Daybook_entry>& entries) {
  // A text that the reader would give back changed (a line break, a blank at an end, more
  // than a field holds) is refused before anything is written, so that a save never stores
  // a daybook that differs from the one on the screen.
  const std::vector<std::string> header = daybook_header();
  std::vector<csv::Row> rows;
  rows.reserve(entries.size());
  for (const Daybook_entry& entry : entries) {
    rows.push_back(daybook_entry_to_row(entry));
    const Row_storage_problem problem = row_storage_problem(rows.back(), written_as);
    if (problem.field)
      throw std::runtime_error(Message_builder() << "Kassekladde linje " << rows.size() << ", kolonne \""
                                                 << header[*problem.field] << "\": " << problem.reason);
    if (!problem.reason.empty())
      throw std::runtime_error(Message_builder() << "Kassekladde linje " << rows.size() << ": " << problem.reason);
  }
  csv::writer writer(output, header, written_as);
  for (const csv::Row& row : rows) {
    writer.write_row(row);
    if (!output) throw std::runtime_error("Skrivefejl");
  }
}

std::vector<Daybook_entry> read_daybook(std::istream& input) {
  std::vector<Daybook_entry> entries;
  csv::reader reader(input, true, csv::options{0, true});
  csv::Row row;
  while (reader.get_line(row))
    if (!row.empty()) entries.push_back(daybook_entry_from_row(row));
  if (input.bad()) throw std::runtime_error("Læsefejl");
  return entries;
}

void write_daybook_file(const std::filesystem::path& path, const std::vector<Daybook_entry>& entries) {
  logging::log_debug() << "saving daybook to " << path.string();
  write_book_file(path, "kassekladde", [&](std::ostream& output) { write_daybook(output, entries); });
  logging::log_debug() << "daybook saved to \"" << path.string() << "\"";
}

std::vector<Daybook_entry> read_daybook_file(const std::filesystem::path& path, std::string_view role) {
  std::vector<Daybook_entry> entries;
  read_book_file(path, role, [&](std::istream& input) { entries = read_daybook(input); });
  return entries;
}

}  // namespace valnor
