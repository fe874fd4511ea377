// Session: writing an answer (a body in memory, or a file in bounded chunks), its log line,
// and the end of the connection.
#include "service/http/server_log.h"
#include "service/http/server_metrics.h"
#include "service/http/session.h"

#include <boost/beast/http.hpp>

#include <algorithm>
#include <array>

#include <unistd.h>

namespace velk::service::detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// The status line, the header fields and the blank line of a response, as Beast's serializer
// writes them; the body goes out after it from the response itself.
void renderHead(const HttpResponse& r, std::string& out) {
  out.clear();
  out += r.version() == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
  out += std::to_string(r.result_int());
  out += ' ';
  out.append(r.reason().data(), r.reason().size());
  out += "\r\n";
  for (const auto& f : r) {
    out.append(f.name_string().data(), f.name_string().size());
    out += ": ";
    out.append(f.value().data(), f.value().size());
    out += "\r\n";
  }
  out += "\r\n";
}

}  // namespace

void Session::respond(Handled h, std::string_view method, std::string_view target) {
  const unsigned status = h.response.result_int();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  countAnswered(h, status, seconds);
  if (!requestLogQuiet() && logRequest(method, target, h, status, seconds * 1000))
    asio::post(socket_.get_executor(), [] { flushPendingLog(); });
  if (h.prepared) {
    prepared_ = std::move(h.prepared);
    asio::async_write(socket_, asio::buffer(prepared_->wire),
                      [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        self->prepared_.reset();
                        if (ec) return self->close();
                        self->read();
                      });
    return;
  }
  h.response.prepare_payload();
  if (h.file) h.response.content_length(h.file->size);
  response_ = std::move(h.response);
  renderHead(response_, head_);
  if (h.file) {
    file_ = std::move(h.file);
    fileSent_ = 0;
    const bool headOnly = method == "HEAD";
    asio::async_write(socket_, asio::buffer(head_),
                      [self = shared_from_this(), headOnly](beast::error_code ec, std::size_t) {
                        if (ec) return self->close();
                        if (headOnly) return self->finishResponse();
                        self->sendChunk();
                      });
    return;
  }
  const std::array<asio::const_buffer, 2> out{asio::buffer(head_), asio::buffer(response_.body())};
  asio::async_write(socket_, out, [self = shared_from_this()](beast::error_code ec, std::size_t) {
    if (ec || !self->response_.keep_alive()) return self->close();
    self->response_ = {};
    self->read();
  });
}

// The next chunk of the file, once the buffered bytes have room for it (a reader that takes
// nothing holds one chunk, never the file).
void Session::sendChunk() {
  if (fileSent_ >= file_->size) return finishResponse();
  const std::size_t n = std::min(kChunkBytes, file_->size - fileSent_);
  if (!shared_->budget->reserve(n)) {
    retry_.expires_after(std::chrono::milliseconds(5));
    retry_.async_wait([self = shared_from_this()](beast::error_code ec) {
      if (!ec && !self->closed_) self->sendChunk();
    });
    return;
  }
  chunkReserved_ = n;
  chunk_.resize(n);
  const auto got = ::pread(file_->fd, chunk_.data(), n, static_cast<off_t>(fileSent_));
  // A file cut short meanwhile: the announced length cannot be kept, so the client must
  // see the connection end rather than a short body taken as whole.
  if (got <= 0) {
    releaseChunk();
    beast::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    return close();
  }
  asio::async_write(socket_, asio::buffer(chunk_.data(), static_cast<std::size_t>(got)),
                    [self = shared_from_this()](beast::error_code ec, std::size_t sent) {
                      self->releaseChunk();
                      if (ec) return self->close();
                      self->fileSent_ += sent;
                      self->sendChunk();
                    });
}

void Session::releaseChunk() {
  if (chunkReserved_) shared_->budget->release(chunkReserved_);
  chunkReserved_ = 0;
}

void Session::finishResponse() {
  file_.reset();
  chunk_.clear();
  chunk_.shrink_to_fit();
  if (!response_.keep_alive()) return close();
  response_ = {};
  read();
}

void Session::close() {
  closed_ = true;
  releaseChunk();
  file_.reset();
  releaseBody();
  beast::error_code ignored;
  timer_.cancel();
  progress_.cancel();
  retry_.cancel();
  socket_.shutdown(tcp::socket::shutdown_send, ignored);
}

// Ends the connection at once: its pending operations end aborted.
void Session::abort() {
  beast::error_code ignored;
  socket_.shutdown(tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
}

void Session::enterIdle() {
  if (idle_) return;
  idleHandle_ = shared_->registry->idle(weak_from_this());
  idle_ = true;
}

void Session::leaveIdle() {
  if (!idle_) return;
  shared_->registry->busy(idleHandle_);
  idle_ = false;
}

void Session::releaseBody() {
  if (holding_) shared_->budget->unhold(holder_);
  holding_ = false;
  if (reserved_) shared_->budget->release(reserved_, trusted_);
  reserved_ = 0;
}

}  // namespace velk::service::detail

namespace velk::service {

std::shared_ptr<const PreparedReply> prepareReply(HttpResponse response) {
  auto p = std::make_shared<PreparedReply>();
  response.version(11);
  response.keep_alive(true);
  response.prepare_payload();
  detail::renderHead(response, p->wire);
  p->wire += response.body();
  p->response = std::move(response);
  return p;
}

}  // namespace velk::service
