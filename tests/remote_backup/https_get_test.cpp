#include "remote_backup/https_get.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "remote_backup/test_tls_server.h"

namespace valnor {
namespace {

using testing::Test_certificates;
using testing::Test_tls_server;

class https_get_test : public ::testing::Test {
protected:
  // As a fixture member, this is constructed before each test body and destroyed after it.
  testing::Trust_test_ca trust_;
};

TEST_F(https_get_test, sends_a_plain_get_and_writes_the_body) {
  // The body is 17 + 7 = 24 bytes, matching the Content-Length.
  Test_tls_server server(Test_certificates::get().server,
                         testing::answer_request("HTTP/1.1 200 OK\r\nContent-Length: 24\r\nServer: test\r\n\r\n"
                                                 "target=x.example\nport=1\n"));
  std::ostringstream body;
  // The connection goes to the loopback address while the Host header names another host, and the
  // port is the server's chosen port as a string.
  https_get("127.0.0.1", "config.example", "/backup.cfg", "Talvero test/1.0", body, server.port());
  EXPECT_EQ(body.str(), "target=x.example\nport=1\n");
  // Joining first means the server thread has finished and recorded the whole request before it is
  // compared.
  server.join();
  EXPECT_EQ(server.received(),
            "GET /backup.cfg HTTP/1.1\r\n"
            "Host: config.example\r\n"
            "User-Agent: Talvero test/1.0\r\n"
            "Accept: *.*\r\n"
            "Accept-Encoding: identity\r\n"
            "\r\n");
}

TEST_F(https_get_test, reads_the_body_as_the_response_header_says) {
  const std::string big(65536, 'z');
  struct Case {
    const char* what;
    std::string response;
    std::string body;
  };
  // "1a" is hex for 26, the alphabet, and the text after ';' is skipped. Only lower-case "chunked"
  // is honoured, and header names must match exactly, so "content-length" leaves the body empty.
  // Two chunks of 0x8000 add up to exactly the 65536-byte limit.
  const Case cases[] = {
      {"HTTP/1.0", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello"},
      {"chunked with an extension",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
       "1a;name=value\r\nabcdefghijklmnopqrstuvwxyz\r\n3\r\nXYZ\r\n0\r\n\r\n",
       "abcdefghijklmnopqrstuvwxyzXYZ"},
      {"\"Chunked\" is not chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: Chunked\r\nContent-Length: 3\r\n\r\nabc",
       "abc"},
      {"header names are exact", "HTTP/1.1 200 OK\r\ncontent-length: 5\r\n\r\nhello", ""},
      {"no length at all", "HTTP/1.1 200 OK\r\n\r\n", ""},
      {"the largest body", "HTTP/1.1 200 OK\r\nContent-Length: 65536\r\n\r\n" + big, big},
      {"chunks up to the largest body",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8000\r\n" + big.substr(0, 32768) + "\r\n8000\r\n" +
           big.substr(0, 32768) + "\r\n0\r\n\r\n",
       big},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Test_tls_server server(Test_certificates::get().server, testing::answer_request(c.response));
    std::ostringstream body;
    // An empty failure text means no exception was thrown.
    EXPECT_EQ(testing::failure_text([&] { https_get("127.0.0.1", "h", "/", "t", body, server.port()); }), "");
    EXPECT_EQ(body.str(), c.body);
  }
}

TEST_F(https_get_test, refuses_unsuccessful_broken_and_oversized_responses) {
  std::string endless_header = "HTTP/1.1 200 OK\r\n";
  // Each filler line is 10 + 240 + 2 = 252 bytes, and 300 of them exceed 65536 bytes with no blank
  // line ending the header.
  for (int i = 0; i < 300; ++i) endless_header += "X-Filler: " + std::string(240, 'f') + "\r\n";
  struct Case {
    const char* what;
    std::string response;
    const char* message;
  };
  // The status reason must be exactly "OK". Header lines are parsed as a configuration named "HTTP
  // response header", numbered from the first line after the status line. A length of 65537, a
  // negative length, two chunks of 0x8000 and 0x8001, and a chunk size beyond 64 bits all count as
  // too long.
  const Case cases[] = {
      {"no reason text", "HTTP/1.1 200\r\n\r\n", "unexpected http response: HTTP/1.1 200"},
      {"reason in lower case", "HTTP/1.1 200 ok\r\n\r\n", "unexpected http response: HTTP/1.1 200 ok"},
      {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n",
       "unexpected http response: HTTP/1.1 404 Not Found"},
      {"empty status line", "\r\n", "empty http response"},
      {"length not a number", "HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\n",
       "fejl i [], \"Content-Length\" linje 1, værdi \"abc\": ugyldig"},
      {"broken header line", "HTTP/1.1 200 OK\r\nServer: x\r\n[broken\r\n\r\n",
       "konfigurationsfil \"HTTP response header\", linje 2: forventede afsluttende ']'"},
      {"body one byte too long", "HTTP/1.1 200 OK\r\nContent-Length: 65537\r\n\r\n" + std::string(65537, 'z'),
       "http response body longer than 65536 bytes"},
      {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n",
       "http response body longer than 65536 bytes"},
      {"chunks adding up to too much",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n8000\r\n" + std::string(32768, 'z') + "\r\n8001\r\n",
       "http response body longer than 65536 bytes"},
      {"chunk size beyond any number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nfffffffffffffffff0\r\n",
       "http response body longer than 65536 bytes"},
      {"header block without end", endless_header, "http response header longer than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Test_tls_server server(Test_certificates::get().server, testing::answer_request(c.response));
    std::ostringstream body;
    EXPECT_EQ(testing::failure_text([&] { https_get("127.0.0.1", "h", "/", "t", body, server.port()); }), c.message);
  }
}

TEST_F(https_get_test, fails_a_body_cut_short) {
  // The server sends only 3 of the 10 announced body bytes and then closes the socket without a
  // TLS shutdown.
  Test_tls_server server(Test_certificates::get().server, [](Test_tls_server::Session& session) {
    session.read_request();
    session.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
    session.drop();
  });
  std::ostringstream body;
  EXPECT_EQ(testing::failure_text([&] { https_get("127.0.0.1", "h", "/", "t", body, server.port()); }),
            "session read failure");
}

}  // namespace
}  // namespace valnor
