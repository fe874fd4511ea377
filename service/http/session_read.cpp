// Session: from the connection's start to a request read whole (or refused) and handed to
// the handler. The timers that bound a slow client live here too.
#include "service/http/server_metrics.h"
#include "service/http/session.h"

#include <boost/beast/http.hpp>

#include <algorithm>

namespace velk::service::detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

bool closing(beast::error_code ec) {
  return ec == http::error::end_of_stream || ec == asio::error::operation_aborted ||
         ec == asio::error::connection_reset || ec == asio::error::bad_descriptor;
}

}  // namespace

Session::Session(Socket socket, std::shared_ptr<const Shared> shared)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      progress_(socket_.get_executor()),
      shared_(std::move(shared)) {
  phaseLimit_ = std::min(shared_->headerTimeout, shared_->idleTimeout);
  shared_->registry->opened();
  shared_->registry->awaitingFirst();
  beast::error_code ec;
  const auto remote = socket_.remote_endpoint(ec);
  if (!ec) state_.peer = remote.address().to_string();
}

Session::~Session() {
  if (!heardFirst_) shared_->registry->heardFirst();
  releaseChunk();
  leaveIdle();
  releaseBody();
  shared_->registry->closed();
}

void Session::run() {
  asio::dispatch(socket_.get_executor(), [self = shared_from_this()] {
    self->armTimer(self->phaseLimit_);
    self->read();
  });
}

void Session::shed() {
  asio::post(socket_.get_executor(), [self = shared_from_this()] {
    // Only while still waiting: a request that has started is answered.
    if (!self->idle_) return;
    countShed("idle");
    self->abort();
  });
}

void Session::shedHeld() {
  asio::post(socket_.get_executor(), [self = shared_from_this()] {
    if (!self->holding_) return;
    countShed("tokenless_body");
    self->releaseBody();
    self->abort();
  });
}

void Session::read() {
  parser_.emplace();
  // The header is checked against the largest limit of any path; its own path's limit is
  // applied once the target is known.
  parser_->body_limit(shared_->largestBody);
  parser_->header_limit(16 * 1024);
  // The request and its answer must be done within the timeout from here; the timer is
  // not re-armed per request but checks this moment when it fires.
  phaseStart_ = std::chrono::steady_clock::now();
  if (requests_++ > 0) phaseLimit_ = shared_->idleTimeout;
  enterIdle();
  http::async_read_header(
      socket_, buffer_, *parser_,
      [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
}

void Session::armTimer(std::chrono::steady_clock::duration after) {
  timer_.expires_after(after);
  // The timer does not keep the connection: once its reads and writes end, it goes.
  timer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
    if (auto self = weak.lock(); self && !ec) self->onTimer();
  });
}

void Session::onTimer() {
  if (closed_) return;
  const auto late = std::chrono::steady_clock::now() - phaseStart_;
  if (late < phaseLimit_) return armTimer(phaseLimit_ - late);
  // A client that sends or takes nothing in time: its pending operation ends aborted.
  countClosed(!idle_ ? "request_deadline" : requests_ == 1 ? "header_deadline" : "idle_timeout");
  abort();
}

void Session::onHeader(beast::error_code ec) {
  leaveIdle();
  if (!heardFirst_) shared_->registry->heardFirst();
  heardFirst_ = true;
  if (closing(ec)) return close();
  if (ec) return refuseRead(ec);
  started_ = std::chrono::steady_clock::now();
  const auto& header = parser_->get();
  const auto target = header.target();
  const std::size_t limit = shared_->bodyLimit(std::string_view(target.data(), target.size()));
  const auto announced = parser_->content_length();
  // Refused before a byte of the body is read or room is made for it.
  if (announced && *announced > limit) return refuseRead(http::error::body_limit);
  // A body of unknown length (chunked) may grow up to its limit: it is counted at that.
  const std::size_t need =
      announced ? static_cast<std::size_t>(*announced) : (parser_->chunked() ? limit : 0);
  // From here the body and the answer have the rest of the idle timeout.
  phaseLimit_ = shared_->idleTimeout;
  trusted_ = !need || !*shared_->trust || (*shared_->trust)(parser_->get(), state_);
  need_ = need;
  parser_->body_limit(limit);
  admitBody(0);
}

// Reserves the body's room; when it does not fit, the oldest tokenless holders are shed
// one by one (each frees its room on its own thread) and the reservation retried.
void Session::admitBody(int attempt) {
  if (need_ && !shared_->budget->reserve(need_, trusted_)) {
    if (attempt < kShedAttempts && shared_->budget->shedOldestHolder()) {
      retry_.expires_after(std::chrono::milliseconds(2));
      retry_.async_wait([self = shared_from_this(), attempt](beast::error_code ec) {
        if (!ec && !self->closed_) self->admitBody(attempt + 1);
      });
      return;
    }
    countRefused("no_room_for_body");
    auto h = textReply(503, "busy, try again\n", "refused: too many bodies in memory");
    h.response.set(http::field::retry_after, "1");
    h.response.keep_alive(false);
    const auto method = parser_->get().method_string();
    return respond(std::move(h), std::string_view(method.data(), method.size()), "-");
  }
  reserved_ = need_;
  if (reserved_ && !trusted_ && !parser_->is_done()) {
    holder_ = shared_->budget->hold(weak_from_this());
    holding_ = true;
  }
  bodyBytes_ = 0;
  checkedBytes_ = 0;
  readingBody_ = true;
  armProgress();
  readBody();
}

void Session::readBody() {
  if (parser_->is_done()) return onRead({});
  http::async_read_some(socket_, buffer_, *parser_,
                        [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                          self->bodyBytes_ += n;
                          if (ec) return self->onRead(ec);
                          self->readBody();
                        });
}

// A body that stops arriving (a client holding its room) is closed.
void Session::armProgress() {
  progress_.expires_after(shared_->bodyInterval);
  progress_.async_wait([weak = weak_from_this()](beast::error_code ec) {
    auto self = weak.lock();
    if (!self || ec || !self->readingBody_ || self->closed_) return;
    if (self->bodyBytes_ - self->checkedBytes_ >= self->shared_->bodyProgressBytes) {
      self->checkedBytes_ = self->bodyBytes_;
      return self->armProgress();
    }
    countClosed("body_stalled");
    self->abort();
  });
}

void Session::refuseRead(beast::error_code ec) {
  if (ec == http::error::body_limit) {
    countRefused("body_too_large");
    auto h = textReply(413, "body too large\n", "refused: body too large");
    h.response.keep_alive(false);
    return respond(std::move(h), "POST", "-");
  }
  countRefused("unreadable");
  auto h = textReply(400, "bad request\n", "refused: unreadable request");
  h.response.keep_alive(false);
  return respond(std::move(h), "-", "-");
}

void Session::onRead(beast::error_code ec) {
  readingBody_ = false;
  progress_.cancel();
  if (holding_) {
    shared_->budget->unhold(holder_);
    holding_ = false;
  }
  if (closing(ec)) return close();
  if (ec) return refuseRead(ec);
  HttpRequest req = parser_->release();
  Handled h;
  try {
    h = (*shared_->handler)(req, state_);
  } catch (const std::exception& e) {
    h = textReply(500, "internal error\n", std::string("failed: ") + e.what());
  }
  req.body().clear();
  req.body().shrink_to_fit();
  releaseBody();
  // Prepared bytes fit an HTTP/1.1 keep-alive request only; anything else gets the response.
  if (h.prepared && (req.version() != 11 || !req.keep_alive())) {
    h.response = h.prepared->response;
    h.prepared.reset();
  }
  h.response.version(req.version());
  h.response.keep_alive(req.keep_alive() && h.response.keep_alive());
  const auto method = req.method_string();
  auto target = req.target();
  if (const auto q = target.find('?'); q != beast::string_view::npos) target = target.substr(0, q);
  respond(std::move(h), std::string_view(method.data(), method.size()),
          std::string_view(target.data(), target.size()));
}

}  // namespace velk::service::detail
