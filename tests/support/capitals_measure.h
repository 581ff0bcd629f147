#pragma once
// A measure of texts for headless tests of what is widest as drawn: every character is one
// unit wide and a capital letter two, as capitals are wider in a real font, so a short text in
// capitals can be wider than a longer one in small letters. It counts the texts it measured.

#include "core/text_measure.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace valnor::testing {

class Capitals_measure : public Text_measure {
public:
  explicit Capitals_measure(std::string font = "kapitæler") : font_(std::move(font)) {}

  double width(std::string_view text) override {
    ++texts_measured;
    double widest = 0.0;
    double line = 0.0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte == '\n') {
        widest = std::max(widest, line);
        line = 0.0;
      } else if ((byte & 0xC0) != 0x80) {
        // Æ, Ø and Å are C3 86, C3 98 and C3 85.
        const bool danish_capital = byte == 0xC3 && i + 1 < text.size() &&
                                    std::string_view("\x86\x98\x85").find(text[i + 1]) != std::string_view::npos;
        line += ('A' <= byte && byte <= 'Z') || danish_capital ? 2.0 : 1.0;
      }
    }
    return std::max(widest, line);
  }

  std::string font() const override { return font_; }

  int texts_measured = 0;

private:
  std::string font_;
};

}  // namespace valnor::testing
