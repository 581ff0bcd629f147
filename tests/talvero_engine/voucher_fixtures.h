#pragma once
// Tiny voucher files that carry only the first bytes by which their type is known.

#include <string>

namespace valnor::testing {

inline const std::string pdf_bytes = "%PDF-1.4\n% bilag\n";
inline const std::string jpeg_bytes = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
inline const std::string png_bytes = std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
inline const std::string tiff_bytes = std::string("II*\x00\x08\x00\x00\x00\x00\x00", 10);
inline const std::string webp_bytes = std::string("RIFF\x24\x00\x00\x00WEBPVP8 \x18\x00\x00\x00\x00\x00\x00\x00", 24);
inline const std::string text_bytes = "Husleje marts\n";

}  // namespace valnor::testing
