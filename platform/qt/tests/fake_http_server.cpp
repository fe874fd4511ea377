/*
 * Answers HTTP requests on a loopback port from inside the Qt event loop, so a test and this
 * server advance together only while that loop runs. Each accepted socket gathers its bytes in a
 * buffer of its own until one request is complete. The request is recorded first and answered
 * second, so it can be inspected even when the reply is broken off. Status, body and delivery are
 * read at the moment of answering, so a test sets them before it runs the loop.
 */
#include "fake_http_server.h"

#include <QTcpSocket>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

namespace velk::testing {
namespace {

std::string lower(std::string s) {
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for bytes above 0x7F.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
  for (const auto& [k, v] : headers) {
    if (lower(k) == lower(name)) return v;
  }
  return "";
}

FakeHttpServer::FakeHttpServer() {
  // Port 0 makes the system pick a free port, so several servers can coexist; url() reads the
  // chosen one back through port().
  server_.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this]() {
    while (QTcpSocket* s = server_.nextPendingConnection()) serve(s);
  });
}

std::string FakeHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port()) + path;
}

void FakeHttpServer::serve(QTcpSocket* socket) {
  // The lambda holds the buffer by shared pointer, so partial input survives from one readyRead to
  // the next and goes away with the connection.
  auto buffer = std::make_shared<QByteArray>();
  QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
    buffer->append(socket->readAll());
    for (;;) {
      const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
      if (headEnd < 0) return;
      RecordedRequest req;
      const QList<QByteArray> lines = buffer->left(headEnd).split('\n');
      const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
      req.method = first.value(0).toStdString();
      req.path = first.value(1).toStdString();
      // Stays 0 when no Content-Length is sent, as with a plain GET, so such a request is complete
      // at its blank line.
      qsizetype length = 0;
      for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const std::string name = line.left(colon).trimmed().toStdString();
        const std::string value = line.mid(colon + 1).trimmed().toStdString();
        req.headers.emplace_back(name, value);
        if (lower(name) == "content-length") length = std::stoll(value);
      }
      // Nothing has been removed yet, so the next readyRead parses the head again from the start.
      // With headEnd 50 and length 3, it waits for 57 bytes.
      if (buffer->size() < headEnd + 4 + length) return;  // body still coming
      req.body = buffer->mid(headEnd + 4, length).toStdString();
      buffer->remove(0, headEnd + 4 + length);
      requests_.push_back(req);
      respond(socket);
      return;
    }
  });
}

void FakeHttpServer::respond(QTcpSocket* socket) {
  auto send = [socket](const std::string& bytes) {
    socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
  };
  const std::string statusLine = "HTTP/1.1 " + std::to_string(status_) + " X\r\n";
  const std::string length = "Content-Length: " + std::to_string(body_.size()) + "\r\n";
  const std::string common = "Content-Type: text/plain\r\nConnection: close\r\n";
  switch (delivery_) {
    case Delivery::Whole:
      send(statusLine + length + common + "\r\n" + body_);
      socket->disconnectFromHost();
      return;
    case Delivery::StallAfterHeaders:
      send(statusLine + length + common + "\r\n");
      socket->flush();
      return;  // the socket stays open until the client gives up
    case Delivery::CloseMidBody:
      // The length still announces the full body: for 11 bytes it promises 11 and sends 5.
      send(statusLine + length + common + "\r\n" + body_.substr(0, body_.size() / 2));
      socket->disconnectFromHost();
      return;
    case Delivery::AbortChunked: {
      const std::string half = body_.substr(0, body_.size() / 2);
      char size[32];
      // Chunk sizes are hexadecimal: a half of 30 bytes is announced as 1e. The closing zero-size
      // chunk is left out on purpose.
      std::snprintf(size, sizeof size, "%zx\r\n", half.size());
      send(statusLine + "Transfer-Encoding: chunked\r\n" + common + "\r\n" + size + half + "\r\n");
      socket->disconnectFromHost();
      return;
    }
    case Delivery::ResetOnRequest:
      socket->abort();
      return;
  }
}

quint16 closedPort() {
  QTcpServer probe;
  // Binding to port 0 and closing again yields a number that was free a moment ago, so connecting
  // to it is refused.
  probe.listen(QHostAddress::LocalHost, 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

}  // namespace velk::testing
