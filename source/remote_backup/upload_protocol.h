#pragma once
// The client's side of the upload conversation with the backup server: the connection and
// the commands, acknowledgements and file contents it is made of.

#include <filesystem>
#include <functional>
#include <istream>
#include <memory>
#include <string>

#include "remote_backup/tls_client.h"

namespace valnor {

// A verified connection to the backup server, or an empty pointer (after a warning in the
// log) when the lookup gave no host or no port. The poll function is the connection's: the
// uploader's stop check. Connection failures pass out unchanged.
std::unique_ptr<TLS_client> open_upload_connection(const std::string& host, const std::string& port,
                                                   std::function<void()> poll);

// Writes the text and its line end in one write.
void send_command(TLS_client& connection, const std::string& text);

// Reads one line; anything but "OK" throws std::runtime_error naming what came instead.
void expect_ok(TLS_client& connection);

// Copies the stream to the connection in pieces of at most send_piece_bytes, one write
// each. A stream that goes bad throws std::runtime_error "error reading file".
constexpr std::streamsize send_piece_bytes = 0x40000;
void send_stream(TLS_client& connection, std::istream& input);

// Sends the file's bytes unchanged. Throws std::runtime_error "Kunne ikke åbne filen
// \"<path>\"" or "Fejl under overførsel af \"<path>\": <reason>"; the uploader's
// Job_was_stopped passes unchanged, so a stop ends the transfer quietly.
void send_file(TLS_client& connection, const std::filesystem::path& path);

}  // namespace valnor
