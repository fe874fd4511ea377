#include "service/http/listener.h"

#include "service/http/server_metrics.h"

namespace velk::service::detail {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

// Connections are spread over the pool round-robin; each io_context is run by one thread,
// so a connection's work never contends with other threads for a shared queue.
Listener::Listener(std::vector<std::unique_ptr<asio::io_context>>& pool, const tcp::endpoint& ep,
                   std::shared_ptr<const Shared> shared)
    : pool_(pool), acceptor_(*pool.front()), retry_(*pool.front()), shared_(std::move(shared)) {
  acceptor_.open(ep.protocol());
  acceptor_.set_option(asio::socket_base::reuse_address(true));
  acceptor_.bind(ep);
  acceptor_.listen(asio::socket_base::max_listen_connections);
}

void Listener::accept() {
  if (closed_) return;
  auto& registry = *shared_->registry;
  // At the bound, make room by closing the oldest idle connection and accept once it has
  // closed (accepting at once would pass the bound, and a flood would take the descriptors
  // the workers need); when every connection is busy, new clients wait in the kernel's
  // queue until one ends.
  if (registry.full()) {
    registry.shedOldestIdle();
    return retryAfter(kFullPause);
  }
  auto& io = *pool_[next_++ % pool_.size()];
  acceptor_.async_accept(io, [self = shared_from_this()](beast::error_code ec, Socket s) {
    if (ec == asio::error::operation_aborted || self->closed_) return;
    if (ec) {
      // Out of descriptors or buffers: accept() would fail again at once, so wait (longer
      // each time) instead of spinning on it.
      self->pause_ = std::min(
          kMaxPause, self->pause_ == std::chrono::milliseconds(0) ? kFirstPause : self->pause_ * 2);
      return self->retryAfter(self->pause_);
    }
    self->pause_ = std::chrono::milliseconds(0);
    s.set_option(tcp::no_delay(true), ec);
    if (self->shared_->registry->nearLimit()) self->shared_->registry->shedOldestIdle();
    countAccepted();
    std::make_shared<Session>(std::move(s), self->shared_)->run();
    self->accept();
  });
}

void Listener::close() {
  asio::post(acceptor_.get_executor(), [self = shared_from_this()] {
    self->closed_ = true;
    beast::error_code ignored;
    self->acceptor_.close(ignored);
    self->retry_.cancel();
  });
}

void Listener::retryAfter(std::chrono::milliseconds pause) {
  retry_.expires_after(pause);
  retry_.async_wait([self = shared_from_this()](beast::error_code ec) {
    if (!ec) self->accept();
  });
}

}  // namespace velk::service::detail
