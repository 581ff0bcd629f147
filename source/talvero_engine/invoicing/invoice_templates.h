#pragma once
// The installation's six template texts around an invoice: top line, the customer's address,
// the issuer, the two payment texts and the footer.

#include <filesystem>
#include <string>
#include <vector>

namespace valnor {

// The lines of a template file: its line breaks, tabs and runs of blanks count as one blank,
// and its lines are the pieces between the line marks, trimmed. An empty file has no lines.
// Throws std::runtime_error "Filen '<path>' kunne ikke åbnes".
std::vector<std::string> read_template_file(const std::filesystem::path& path);

// All six are read, in the order below; the first that cannot be read ends the reading.
struct Invoice_templates {
  // The template folder of the installation ("fakturaskabelon").
  explicit Invoice_templates(const std::filesystem::path& folder);

  // "toptekst.txt": the top of every page.
  std::vector<std::string> top;
  // "adresse.txt": the customer's address on page 1.
  std::vector<std::string> address;
  // "udsteder.txt": the company's block on page 1.
  std::vector<std::string> issuer;
  // "betaling_overf.txt": how to pay an invoice by bank transfer.
  std::vector<std::string> transfer_payment;
  // "betaling_fik.txt": the same for a company that uses FI payment slips.
  std::vector<std::string> fi_payment;
  // "bundtekst.txt": the foot of every page.
  std::vector<std::string> footer;
};

}  // namespace valnor
