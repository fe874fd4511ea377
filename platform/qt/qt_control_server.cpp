/*
 * Turns a byte stream from each local TCP client into request lines and writes back the handler's
 * replies. New connections are drained in accept(), which gives each socket its own buffer;
 * reading, handling and replying then run in order inside that socket's readyRead callback.
 */
#include "platform/qt/qt_control_server.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <memory>

namespace velk {

ControlServer::ControlServer(Handler handler) : handler_(std::move(handler)) {
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this]() { accept(); });
}

ControlServer::~ControlServer() {
  server_.close();
}

bool ControlServer::listen(quint16 port) {
  // Loopback only: the interface drives the whole app and has no authentication.
  return server_.listen(QHostAddress::LocalHost, port);
}

quint16 ControlServer::port() const {
  return server_.serverPort();
}

void ControlServer::accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) {
    // Shared with the callback below, so a partial line survives between reads.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
      buffer->append(socket->readAll());
      QPointer<QTcpSocket> guard(socket);
      for (;;) {
        const qsizetype end = buffer->indexOf('\n');
        if (end < 0) break;
        QByteArray line = buffer->left(end);
        // Removes the newline too: for "ab\ncd", end is 2, three bytes go and "cd" waits for more
        // data.
        buffer->remove(0, end + 1);
        if (line.endsWith('\r')) line.chop(1);
        // Blank lines get no reply.
        if (line.trimmed().isEmpty()) continue;
        // The handler may run the app's code (a tap can change scenes); the socket can be
        // closed meanwhile.
        const std::string reply = handler_(line.toStdString());
        if (!guard) return;
        socket->write(QByteArray::fromStdString(reply + "\n"));
      }
      // Only the unfinished tail remains here, so a burst of short requests doesn't count towards
      // the limit.
      if (buffer->size() > kMaxLineBytes) {
        socket->write("{\"ok\":false,\"error\":\"request line too long\"}\n");
        socket->disconnectFromHost();
        buffer->clear();
      }
    });
  }
}

}  // namespace velk
