#pragma once
// PDF files as other programs read them: qpdf's check, poppler's text and page facts, and
// the cross-reference table read by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temporary_folder.h"

namespace valnor::testing {

struct Tool_output {
  int status = -1;
  std::string text;
};

inline Tool_output run_tool(const std::vector<std::string>& arguments) {
  const Temporary_folder folder;
  const auto output = folder / "output.txt";
  const int status = run_program(arguments, output);
  return {status, read_file(output)};
}

// qpdf --check passes without warnings.
inline void expect_valid_pdf(const std::filesystem::path& pdf) {
  const Tool_output check = run_tool({"qpdf", "--check", pdf.string()});
  EXPECT_EQ(check.status, 0) << check.text;
  EXPECT_NE(check.text.find("No syntax or stream encoding errors found"), std::string::npos) << check.text;
}

// The text of the document as pdftotext lays it out.
inline std::string pdf_text(const std::filesystem::path& pdf) {
  return run_tool({"pdftotext", "-layout", "-enc", "UTF-8", pdf.string(), "-"}).text;
}

// The lines of a printout as pdftotext reads them, character by character of the fixed-width
// font the printout is set in (the width of one character in points), without their trailing
// blanks and without the page's left margin.
inline std::vector<std::string> fixed_width_lines(const std::filesystem::path& pdf, double character_width) {
  const std::string text =
      run_tool({"pdftotext", "-fixed", std::to_string(character_width), "-enc", "UTF-8", pdf.string(), "-"}).text;
  std::vector<std::string> lines;
  std::istringstream input(text);
  for (std::string line; std::getline(input, line);) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\f')) line.pop_back();
    lines.push_back(line);
  }
  std::size_t margin = std::string::npos;
  for (const std::string& line : lines)
    if (!line.empty()) margin = std::min(margin, line.find_first_not_of(' '));
  for (std::string& line : lines) line.erase(0, std::min(margin, line.size()));
  return lines;
}

// The value pdfinfo gives for a key such as "Pages" or "Page size".
inline std::string pdf_info(const std::filesystem::path& pdf, const std::string& key) {
  const std::string info = run_tool({"pdfinfo", pdf.string()}).text;
  const auto start = info.find(key + ":");
  if (start == std::string::npos) return "";
  const auto value = info.find_first_not_of(' ', start + key.size() + 1);
  return info.substr(value, info.find('\n', value) - value);
}

// Every entry of the cross-reference table that startxref names points at its own object:
// entry n in use is the offset of "n 0 obj".
inline void expect_cross_references_point_at_their_objects(const std::string& pdf) {
  const auto startxref = pdf.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos);
  const std::size_t table = std::stoull(pdf.substr(startxref + 10));
  ASSERT_EQ(pdf.compare(table, 7, "xref\n0 "), 0);
  const std::size_t first_entry = pdf.find('\n', table + 5) + 1;
  const std::size_t size = std::stoull(pdf.substr(table + 7));
  ASSERT_EQ(pdf.compare(first_entry, 20, "0000000000 65535 f\r\n"), 0);
  for (std::size_t object = 1; object < size; ++object) {
    const std::string entry = pdf.substr(first_entry + 20 * object, 20);
    ASSERT_EQ(entry.substr(10), " 00000 n\r\n") << "entry " << object;
    const std::string start = std::to_string(object) + " 0 obj\n";
    EXPECT_EQ(pdf.compare(std::stoull(entry.substr(0, 10)), start.size(), start), 0) << "entry " << object;
  }
  EXPECT_EQ(pdf.compare(first_entry + 20 * size, 8, "trailer\n"), 0);
}

}  // namespace valnor::testing
