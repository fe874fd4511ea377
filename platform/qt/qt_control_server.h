#pragma once
// The control listener: TCP on 127.0.0.1 only, newline-delimited requests, one reply line per
// request line, in order. What a request means is the handler's business; this class only
// frames lines. A line longer than kMaxLineBytes gets an error reply and closes the connection.
#include <QTcpServer>
#include <functional>
#include <string>

namespace velk {

class ControlServer {
 public:
  static constexpr qsizetype kMaxLineBytes = 1 << 20;
  // Takes a request line (without its line end) and returns the reply line (without one).
  using Handler = std::function<std::string(const std::string& line)>;

  explicit ControlServer(Handler handler);
  ~ControlServer();
  // Port 0 picks a free port. False when the port cannot be bound.
  bool listen(quint16 port);
  quint16 port() const;

 private:
  void accept();
  Handler handler_;
  QTcpServer server_;
};

}  // namespace velk
