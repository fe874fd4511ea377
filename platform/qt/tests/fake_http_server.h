#pragma once
// A minimal HTTP/1.1 server on loopback for the transport tests: records every request as it
// arrived on the wire and answers each with the status and body set beforehand, whole or broken
// off in one of the ways a real network breaks a transfer.
#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <map>
#include <string>
#include <vector>

namespace velk::testing {

struct RecordedRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers;  // as sent, in order
  std::string body;
  // The value of a header (name compared without case); "" when absent.
  std::string header(const std::string& name) const;
};

// How the server answers a request.
enum class Delivery {
  Whole,              // status line, headers with Content-Length, the body, then close
  StallAfterHeaders,  // status line and headers, then nothing while the connection stays open
  CloseMidBody,       // headers promise the whole body; half of it, then close
  AbortChunked,       // a chunked body whose last chunk never comes; close
  ResetOnRequest,     // the connection is reset as soon as the request has arrived
};

class FakeHttpServer {
 public:
  FakeHttpServer();
  quint16 port() const { return server_.serverPort(); }
  std::string url(const std::string& path) const;
  void answer(int status, const std::string& body) {
    status_ = status;
    body_ = body;
  }
  void deliver(Delivery delivery) { delivery_ = delivery; }
  const std::vector<RecordedRequest>& requests() const { return requests_; }

 private:
  void serve(class QTcpSocket* socket);
  void respond(class QTcpSocket* socket);
  QTcpServer server_;
  int status_ = 200;
  std::string body_;
  Delivery delivery_ = Delivery::Whole;
  std::vector<RecordedRequest> requests_;
};

// A port on loopback where nothing listens.
quint16 closedPort();

}  // namespace velk::testing
