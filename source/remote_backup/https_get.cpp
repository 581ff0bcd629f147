/*
 * Sends one GET over a TLS_client and copies the response body into the caller's stream. The
 * status and header lines are logged, at error level unless the status holds "200 OK", and the
 * headers are then parsed by Configuration_file with ':' as separator, so all of them land in
 * section "". The body's size is checked against max_http_body_bytes before any body byte is read.
 */
#include "remote_backup/https_get.h"

#include <charconv>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/logging.h"
#include "core/message_builder.h"
#include "remote_backup/configuration_file.h"
#include "remote_backup/tls_client.h"

namespace valnor {

namespace {

// The exchange is logged as part of the connection's own lines.
constexpr std::string_view log_prefix = "TLS_client";

[[noreturn]] void refuse_body() {
  throw std::runtime_error(Message_builder() << "http response body longer than " << max_http_body_bytes << " bytes");
}

void check_body_size(std::uint64_t size) {
  if (size > static_cast<std::uint64_t>(max_http_body_bytes)) refuse_body();
}

// Each chunk: its size in hexadecimal (an extension after ";" is ignored), a line end, the
// data, a line end. A size of 0, or a line without a number, ends the body; the trailer
// lines after it are not read.
void read_chunked_body(TLS_client& connection, std::ostream& out) {
  std::uint64_t total = 0;
  for (;;) {
    const std::string size_line = connection.read_line();
    std::uint64_t size = 0;
    // from_chars stops at the first non-hex character, so "1a;name=x" gives 26 and the extension
    // is ignored; a line with no digits gives an error that ends the body.
    const auto [rest, error] = std::from_chars(size_line.data(), size_line.data() + size_line.size(), size, 16);
    if (error == std::errc::result_out_of_range) refuse_body();
    if (error != std::errc() || size == 0) return;
    // The running total is checked, so chunks of 40000 and 30000 bytes throw before the second one
    // is read.
    total += size;
    check_body_size(total);
    connection.read(static_cast<unsigned int>(size))(out);
    // Consumes the line end that follows the chunk's data.
    connection.read_line();
  }
}

}  // namespace

void https_get(const std::string& connect_host, const std::string& host_header, const std::string& path,
               const std::string& user_agent, std::ostream& out, const std::string& port,
               std::function<void()> poll) {
  TLS_client connection(connect_host, port, std::move(poll));
  connection.write("GET " + path + " HTTP/1.1\r\n" + "Host: " + host_header + "\r\n" + "User-Agent: " + user_agent +
                   "\r\n" + "Accept: *.*\r\n" + "Accept-Encoding: identity\r\n" + "\r\n");

  const std::string status = connection.read_line();
  if (status.empty()) throw std::runtime_error("empty http response");
  // The status line only needs to contain "200 OK"; the protocol version in it is not checked.
  const bool successful = status.find("200 OK") != std::string::npos;
  const auto level = successful ? logging::severity_level::debug : logging::severity_level::error;
  logging::Log_object(level, log_prefix) << "response: '" << status << "'";

  std::string header_text;
  for (;;) {
    const std::string line = connection.read_line();
    logging::Log_object(level, log_prefix) << "response: '" << line << "'";
    if (line.empty()) break;
    header_text += line;
    header_text += '\n';
    if (header_text.size() > static_cast<std::size_t>(max_http_body_bytes))
      throw std::runtime_error(Message_builder() << "http response header longer than " << max_http_body_bytes
                                                 << " bytes");
  }
  // A failed status throws only after the headers are read, so every header line is logged first.
  if (!successful) throw std::runtime_error("unexpected http response: " + status);

  std::istringstream header_stream(header_text);
  const Configuration_file header(header_stream, "HTTP response header", ':');
  if (header.get("", "Transfer-Encoding", "").value == "chunked") {
    read_chunked_body(connection, out);
  } else {
    // Only these exact header spellings are found; a missing length gives "0" and so an empty
    // body.
    const std::uint32_t length = header.get("", "Content-Length", "0").as_unsigned();
    check_body_size(length);
    connection.read(length)(out);
  }
}

}  // namespace valnor
