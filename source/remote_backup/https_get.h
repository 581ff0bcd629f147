#pragma once
// A minimal HTTP/1.1 GET over one verified TLS connection.

#include <functional>
#include <ostream>
#include <string>

namespace valnor {

// Nothing this program fetches comes near this; a larger body is refused unread, and the
// header block is held to the same size.
constexpr int max_http_body_bytes = 64 * 1024;

// Sends one GET for `path` to `connect_host` and writes the body of a "200 OK" response into
// `out`, read by "Transfer-Encoding: chunked" or by "Content-Length" (none: an empty body).
// Throws std::runtime_error on every failure: the connection's, "empty http response",
// "unexpected http response: <status line>", a header block or body above
// max_http_body_bytes, and a "Content-Length" that is not a number. The poll function is
// handed to the connection, so it can abort the request.
void https_get(const std::string& connect_host, const std::string& host_header, const std::string& path,
               const std::string& user_agent, std::ostream& out, const std::string& port = "443",
               std::function<void()> poll = {});

}  // namespace valnor
