#pragma once
// One blocking TLS connection to a server that proves who it is, used from one thread, with
// every step bounded in time and a caller's poll function that can abort it.

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace valnor {

// The peer must present a certificate chain that the system trust store, or the extra CA
// file named by TALVERO_BACKUP_CA_FILE, vouches for, issued to the host it was asked for
// (its name, or its address when the host is an IP address). Only TLS 1.2 and later are
// spoken. A peer that fails any of this is refused during the handshake, before a byte of
// ours is sent.
//
// Connect, handshake, each write, each silence during a read, and the closing handshake
// must each finish within the time limit; otherwise the operation throws "timeout" and the
// client can only be destroyed. While it waits, the client calls the poll function at least
// every 100 ms; whatever the poll function throws passes out of the operation unchanged,
// and the caller then destroys the client.
//
// Failures throw std::runtime_error with English texts for the log: "timeout",
// "session read failure" once the connection is closed, "handshake failed: ...",
// "resolve: ...", "connect: ...".
class TLS_client {
public:
  static constexpr std::chrono::milliseconds default_time_limit{10'000};
  // What one line may hold before its line end.
  static constexpr int max_line_bytes = 8 * 1024;

  // Resolves, connects and completes the handshake before it returns. `port` is a decimal
  // number or a service name. An empty poll function is never called. Tests pass a shorter
  // time limit.
  TLS_client(const std::string& host, const std::string& port, std::function<void()> poll,
             std::chrono::milliseconds time_limit = default_time_limit);
  TLS_client(const TLS_client&) = delete;
  TLS_client& operator=(const TLS_client&) = delete;
  // Performs the closing handshake within the time limit (abandoned at once after a
  // time-out, or when the poll function throws) and never throws.
  virtual ~TLS_client();

  // Sends all of `text`. A transmit error closes the connection and shows at the next read;
  // writing to a closed connection does nothing.
  void write(const std::string& text);

  // The next line without its line end, cleaned as sanitize_line does with a limit of 256
  // code points. A line of more than max_line_bytes before its line end throws and closes
  // the connection, as does a connection that ends before the line end.
  std::string read_line();

  // A writer that copies exactly n further bytes from the connection into the stream it is
  // given; it must run while the client exists, with no other read in between. Fewer bytes
  // than n (the connection ended or was closed) throw "session read failure". The stream's
  // own state is the caller's to check.
  std::function<void(std::ostream&)> read(unsigned int n);

  // The serial number of the server's own certificate as upper-case hexadecimal text, two
  // digits per byte without leading zero bytes ("0" for zero); set by the handshake. The
  // upload conversation proves knowledge of it.
  std::string peer_certificate_serial;

private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace valnor
