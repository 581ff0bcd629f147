#include "remote_backup/tls_client.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <gsl/narrow>
#include <openssl/bn.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include "core/checks.h"
#include "core/environment.h"
#include "core/logging.h"
#include "core/message_builder.h"
#include "core/text_cleaning.h"

namespace valnor {

namespace {

namespace asio = boost::asio;
namespace ssl = boost::asio::ssl;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Error_code = boost::system::error_code;

constexpr std::string_view log_prefix = "TLS_client";
// Short enough that a stop request ends a stalled transfer well within a second.
constexpr std::chrono::milliseconds poll_interval{100};
constexpr std::size_t buffer_size = 16384;
constexpr int returned_line_limit = 256;

logging::Log_object log(logging::severity_level level) { return logging::Log_object(level, log_prefix); }

[[noreturn]] void fail(const std::string& text) { throw std::runtime_error(text); }

ssl::context make_tls_context() {
  ssl::context context(ssl::context::tls_client);
  context.set_options(ssl::context::default_workarounds | ssl::context::no_compression);
  if (SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION) != 1)
    fail("context: TLS 1.2 cannot be required");
  Error_code error;
  context.set_default_verify_paths(error);
  if (error) fail("context: " + error.message());
  // A self-hosted server, and every test, vouches for its certificate with a CA of its own.
  if (const std::string ca_file = getenv_utf8("TALVERO_BACKUP_CA_FILE"); !ca_file.empty()) {
    context.load_verify_file(ca_file, error);
    if (error) fail("cannot load CA file \"" + ca_file + "\": " + error.message());
  }
  context.set_verify_mode(ssl::verify_peer);
  return context;
}

std::string serial_text(X509* certificate) {
  const std::unique_ptr<BIGNUM, decltype(&BN_free)> number(
      ASN1_INTEGER_to_BN(X509_get0_serialNumber(certificate), nullptr), &BN_free);
  if (!number) return {};
  const std::unique_ptr<char, void (*)(char*)> hex(BN_bn2hex(number.get()), [](char* text) { OPENSSL_free(text); });
  return hex ? std::string(hex.get()) : std::string();
}

}  // namespace

// Every operation starts at most one asynchronous step on the private I/O context and runs
// that context on the calling thread until the step completes, the time limit passes or the
// poll function throws. A step left pending by a poll function's exception stays owned by
// this object (the flags say which), so the next operation, or the destruction, picks it up.
struct TLS_client::Connection {
  Connection(std::string& serial, std::function<void()> poll_function, std::chrono::milliseconds limit)
      : peer_certificate_serial(serial), poll(std::move(poll_function)), time_limit(limit),
        tls(make_tls_context()), stream(io, tls) {}

  ~Connection() {
    closed = true;
    drain();
  }

  void connect(const std::string& host, const std::string& port);
  void write(const std::string& text);
  std::string read_line();
  void read_counted(unsigned int n, std::ostream& out);
  void close() noexcept;

  template <class Done>
  void wait_until(Done done, std::string_view timeout_text = "timeout");
  void expire();
  void expect_peer(const std::string& host);
  bool on_verify(bool preverified, ssl::verify_context& context);
  void start_read();
  void on_read(const Error_code& error, std::size_t count);
  void on_written(const Error_code& error);
  void begin_shutdown();
  void on_shutdown(const Error_code& error);
  void take_line_bytes();
  void drain() noexcept;

  std::string& peer_certificate_serial;
  std::function<void()> poll;
  std::chrono::milliseconds time_limit;
  asio::io_context io;
  ssl::context tls;
  ssl::stream<tcp::socket> stream;

  std::optional<Error_code> step_result;  // of the connect or handshake being awaited
  bool expired = false;  // a step ran out of time; the client is unusable from then on
  bool closed = false;   // the closing handshake has begun; nothing more is read
  bool reading = false;
  bool writing = false;
  bool shutting_down = false;
  std::array<char, buffer_size> buffer{};
  std::size_t start = 0;  // received bytes not yet handed out lie between start and end
  std::size_t end = 0;
  std::string line;
  std::string outgoing;  // owned here, since a write abandoned by the poll function outlives the caller's text
  std::string verify_error;
};

template <class Done>
void TLS_client::Connection::wait_until(Done done, std::string_view timeout_text) {
  const Clock::time_point deadline = Clock::now() + time_limit;
  while (!done()) {
    if (expired) fail("timeout");
    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
      expire();
      fail(std::string(timeout_text));
    }
    io.run_one_for(std::min<Clock::duration>(poll_interval, deadline - now));
    if (io.stopped()) io.restart();
    if (poll) poll();
  }
}

void TLS_client::Connection::expire() {
  log(logging::severity_level::warning) << "watchdog timer expired";
  expired = true;
  // A silent peer gets no further chance: the pending step is cancelled and no closing
  // handshake is attempted.
  Error_code ignored;
  stream.lowest_layer().close(ignored);
}

void TLS_client::Connection::connect(const std::string& host, const std::string& port) {
  log(logging::severity_level::trace) << "target: " << host << ", port " << port;
  Error_code error;
  tcp::resolver resolver(io);
  // The system resolver is called directly: its own time-outs bound it, and an abandoned
  // asynchronous lookup would hold up the destruction instead.
  const tcp::resolver::results_type endpoints = resolver.resolve(host, port, error);
  if (error) fail("resolve: " + error.message());
  if (poll) poll();

  asio::async_connect(stream.lowest_layer(), endpoints,
                      [this](const Error_code& result, const tcp::endpoint&) { step_result = result; });
  wait_until([this] { return step_result.has_value(); }, "connect: timeout");
  if (*step_result) fail("connect: " + step_result->message());

  stream.lowest_layer().set_option(tcp::no_delay(true), error);
  if (error) fail("set_option: " + error.message());

  expect_peer(host);
  step_result.reset();
  stream.async_handshake(ssl::stream_base::client, [this](const Error_code& result) { step_result = result; });
  wait_until([this] { return step_result.has_value(); }, "handshake failed: timeout");
  if (*step_result)
    fail("handshake failed: " + (verify_error.empty() ? step_result->message() : "certificate refused: " + verify_error));
  log(logging::severity_level::trace) << "handshake done";
}

void TLS_client::Connection::expect_peer(const std::string& host) {
  SSL* const session = stream.native_handle();
  Error_code not_an_address;
  asio::ip::make_address(host, not_an_address);
  if (!not_an_address) {
    // Server name indication carries names only; an address is checked against the
    // certificate's IP entries.
    if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(session), host.c_str()) != 1)
      fail("context: cannot expect the address " + host);
  } else {
    if (SSL_set_tlsext_host_name(session, host.c_str()) != 1 || SSL_set1_host(session, host.c_str()) != 1)
      fail("context: cannot expect the host name " + host);
    SSL_set_hostflags(session, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
  }
  stream.set_verify_mode(ssl::verify_peer);
  stream.set_verify_callback(
      [this](bool preverified, ssl::verify_context& context) { return on_verify(preverified, context); });
}

// Called for each certificate of the chain, the server's own (depth 0) last. The verdict
// is the TLS library's, host check included; this only keeps what the caller needs.
bool TLS_client::Connection::on_verify(bool preverified, ssl::verify_context& context) {
  X509_STORE_CTX* const store = context.native_handle();
  if (!preverified && verify_error.empty())
    verify_error = X509_verify_cert_error_string(X509_STORE_CTX_get_error(store));
  if (X509_STORE_CTX_get_error_depth(store) == 0)
    if (X509* const certificate = X509_STORE_CTX_get_current_cert(store)) peer_certificate_serial = serial_text(certificate);
  return preverified;
}

void TLS_client::Connection::write(const std::string& text) {
  if (expired) fail("timeout");
  wait_until([this] { return !writing; });
  if (closed) return;
  outgoing = text;
  writing = true;
  asio::async_write(stream, asio::buffer(outgoing),
                    [this](const Error_code& error, std::size_t) { on_written(error); });
  wait_until([this] { return !writing; });
}

void TLS_client::Connection::on_written(const Error_code& error) {
  writing = false;
  if (!error || closed || expired) return;
  log(logging::severity_level::warning) << "transmit error: " << error.message();
  begin_shutdown();
}

void TLS_client::Connection::start_read() {
  if (expired) fail("timeout");
  if (closed) fail("session read failure");
  start = end = 0;
  reading = true;
  stream.async_read_some(asio::buffer(buffer),
                         [this](const Error_code& error, std::size_t count) { on_read(error, count); });
}

void TLS_client::Connection::on_read(const Error_code& error, std::size_t count) {
  reading = false;
  if (error) {
    begin_shutdown();
    return;
  }
  end += count;
}

void TLS_client::Connection::take_line_bytes() {
  if (start == end) return;
  const char* const first = buffer.data() + start;
  const char* const last = buffer.data() + end;
  const char* const line_end = std::find(first, last, '\n');
  const char* const taken_end = line_end == last ? last : line_end + 1;
  line.append(first, taken_end);
  start += static_cast<std::size_t>(taken_end - first);
  if (start == end) start = end = 0;
}

std::string TLS_client::Connection::read_line() {
  line.clear();
  for (;;) {
    if (!reading) take_line_bytes();
    const bool complete = !line.empty() && line.back() == '\n';
    // A peer that never ends its line must not make the line grow without bound.
    if (line.size() - (complete ? 1 : 0) > static_cast<std::size_t>(max_line_bytes)) {
      begin_shutdown();
      fail(Message_builder() << "line longer than " << max_line_bytes << " bytes");
    }
    if (complete) return sanitize_line(line, returned_line_limit);
    if (!reading) start_read();
    wait_until([this] { return !reading; });
  }
}

void TLS_client::Connection::read_counted(unsigned int n, std::ostream& out) {
  if (n == 0) return;
  std::size_t remaining = static_cast<std::size_t>(gsl::narrow<std::int32_t>(n));
  for (;;) {
    if (!reading && start < end) {
      const std::size_t count = std::min(remaining, end - start);
      out.write(buffer.data() + start, static_cast<std::streamsize>(count));
      start += count;
      remaining -= count;
      if (start == end) start = end = 0;
    }
    if (remaining == 0) return;
    // On a closed connection this throws, so a short body is never taken for a whole one.
    if (!reading) start_read();
    wait_until([this] { return !reading; });
  }
}

void TLS_client::Connection::begin_shutdown() {
  if (closed) return;
  closed = true;
  // The closing exchange reads and writes; it cannot run beside a step that is still
  // pending, nor on a socket closed after a time-out.
  if (expired || reading || writing || !stream.lowest_layer().is_open()) {
    Error_code ignored;
    stream.lowest_layer().close(ignored);
    return;
  }
  shutting_down = true;
  stream.async_shutdown([this](const Error_code& error) { on_shutdown(error); });
  log(logging::severity_level::trace) << "session shutdown initiated";
}

void TLS_client::Connection::on_shutdown(const Error_code& error) {
  shutting_down = false;
  // The end of the stream after the peer's closing notice is how a shutdown completes.
  if (error && error != asio::error::eof)
    log(logging::severity_level::warning) << "shutdown error: " << error.message();
  else
    log(logging::severity_level::trace) << "session shutdown completed";
}

void TLS_client::Connection::close() noexcept {
  try {
    begin_shutdown();
    // A stop request (the poll function throws) or a silent peer ends the wait; the
    // connection is then simply dropped.
    wait_until([this] { return !shutting_down; });
  } catch (const std::exception& error) {
    log(logging::severity_level::warning) << "shutdown abandoned: " << error.what();
  } catch (...) {
    log(logging::severity_level::warning) << "shutdown abandoned";
  }
  drain();
  log(logging::severity_level::debug) << "~TLS_client exit";
}

// Closing the socket cancels whatever is pending; running the context then completes the
// cancelled steps, whose handlers see `closed` and start nothing new.
void TLS_client::Connection::drain() noexcept {
  call_ignoring_exceptions([this] {
    Error_code ignored;
    stream.lowest_layer().close(ignored);
    io.restart();
    io.run_for(time_limit);
  });
}

TLS_client::TLS_client(const std::string& host, const std::string& port, std::function<void()> poll,
                       std::chrono::milliseconds time_limit)
    : connection_(std::make_unique<Connection>(peer_certificate_serial, std::move(poll), time_limit)) {
  connection_->connect(host, port);
}

TLS_client::~TLS_client() { connection_->close(); }

void TLS_client::write(const std::string& text) { connection_->write(text); }

std::string TLS_client::read_line() { return connection_->read_line(); }

std::function<void(std::ostream&)> TLS_client::read(unsigned int n) {
  return [connection = connection_.get(), n](std::ostream& out) { connection->read_counted(n, out); };
}

}  // namespace valnor
