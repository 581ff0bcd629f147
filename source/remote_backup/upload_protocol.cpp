/*
 * Opens the verified connection to the backup server and sends the conversation's pieces: command
 * lines, the "OK" check and file bytes in bounded pieces. Every call blocks on the TLS_client,
 * whose poll function can throw Job_was_stopped from any write or read.
 */
#include "remote_backup/upload_protocol.h"

#include <fstream>
#include <stdexcept>
#include <vector>

#include "core/logging.h"
#include "remote_backup/uploader.h"

namespace valnor {

std::unique_ptr<TLS_client> open_upload_connection(const std::string& host, const std::string& port,
                                                   std::function<void()> poll) {
  // An empty host or port gives a null pointer instead of an exception, so callers must check it.
  if (host.empty() || port.empty()) {
    logging::log_warning() << "Session not established: server " << host << ", port " << port;
    return nullptr;
  }
  auto connection = std::make_unique<TLS_client>(host, port, std::move(poll));
  logging::log_info() << "Session established with " << host << ", port " << port;
  return connection;
}

void send_command(TLS_client& connection, const std::string& text) {
  // Logged as the connection's own lines are.
  logging::Log_object(logging::severity_level::debug, "TLS_client") << "send command \"" << text << "\"";
  connection.write(text + "\n");
}

void expect_ok(TLS_client& connection) {
  const std::string line = connection.read_line();
  if (line != "OK")
    throw std::runtime_error("unexpected server response; expected \"OK\", received \"" + line + "\"");
}

void send_stream(TLS_client& connection, std::istream& input) {
  std::vector<char> buffer(send_piece_bytes);
  // A short final read ends the loop but is still sent: a 600,000-byte file gives writes of
  // 262,144, 262,144 and 75,712 bytes.
  while (input.good()) {
    input.read(buffer.data(), send_piece_bytes);
    // At most one piece, so the count always fits.
    const auto count = static_cast<std::size_t>(input.gcount());
    if (count > 0) connection.write(std::string(buffer.data(), count));
  }
  if (input.bad()) throw std::runtime_error("error reading file");
}

void send_file(TLS_client& connection, const std::filesystem::path& path) {
  std::ifstream input(path, std::ios::binary);
  if (!input.is_open()) throw std::runtime_error("Kunne ikke åbne filen \"" + path.string() + "\"");
  try {
    send_stream(connection, input);
  } catch (const Uploader::Job_was_stopped&) {
    throw;
  } catch (const std::exception& error) {
    throw std::runtime_error("Fejl under overførsel af \"" + path.string() + "\": " + error.what());
  }
}

}  // namespace valnor
