#pragma once
// A minimal HTTP/1.1 server on loopback for the transport tests: records every request as it
// arrived on the wire and answers each with the status and body set beforehand.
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

class FakeHttpServer {
 public:
  FakeHttpServer();
  quint16 port() const { return server_.serverPort(); }
  std::string url(const std::string& path) const;
  void answer(int status, const std::string& body) {
    status_ = status;
    body_ = body;
  }
  const std::vector<RecordedRequest>& requests() const { return requests_; }

 private:
  void serve(class QTcpSocket* socket);
  QTcpServer server_;
  int status_ = 200;
  std::string body_;
  std::vector<RecordedRequest> requests_;
};

// A port on loopback where nothing listens.
quint16 closedPort();

}  // namespace velk::testing
