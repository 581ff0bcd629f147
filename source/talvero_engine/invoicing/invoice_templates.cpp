/*
 * Reads the installation's template files into lines for the invoice document. Each file is read
 * whole, its whitespace collapsed, and it is split at the written "\n" marks and trimmed. The
 * templates' constructor reads the six files in its member order.
 */
#include "talvero_engine/invoicing/invoice_templates.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/text_cleaning.h"
#include "talvero_engine/invoicing/template_language.h"
#include "talvero_engine/records/text_constants.h"

namespace valnor {

std::vector<std::string> read_template_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Filen '" + path.string() + "' kunne ikke åbnes");
  const std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // A stream failure during the read throws a read error, separate from the open error above.
  if (file.bad()) throw std::runtime_error("Filen '" + path.string() + "' kunne ikke læses");
  std::vector<std::string> lines = split_at_line_marks(collapse_whitespace(content));
  for (std::string& line : lines) line = trim_blanks(line);
  return lines;
}

Invoice_templates::Invoice_templates(const std::filesystem::path& folder)
    : top(read_template_file(folder / invoice_top_text_file_name)),
      address(read_template_file(folder / invoice_address_file_name)),
      issuer(read_template_file(folder / invoice_issuer_file_name)),
      transfer_payment(read_template_file(folder / invoice_transfer_payment_file_name)),
      fi_payment(read_template_file(folder / invoice_fi_payment_file_name)),
      footer(read_template_file(folder / invoice_bottom_text_file_name)) {}

}  // namespace valnor
