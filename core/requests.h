#pragma once
// The one-call request API bound to an owner: a screen (Screen) or the app's lifetime owner
// (AppWork). Each call hands the owner's Sender (liveness and screen test) to the web-service
// client, so an owner writes one line per request; see web_service.h for the calls' contracts.
// AwaitedRequests narrows an owner's requests to one thing awaited at a time.
#include <string>
#include <utility>

#include "core/web_service.h"

namespace velk {

class RequestSender {
 public:
  void select(const std::string& statement, Seal seal, OnRows onRows, OnEvent onFailed = {},
              RequestOptions options = {}) {
    client().select(sender(), statement, seal, std::move(onRows), std::move(onFailed),
                    std::move(options));
  }
  void call(Method method, const std::string& value, OnRows onRows, OnEvent onFailed = {},
            RequestOptions options = {}) {
    client().call(sender(), method, value, std::move(onRows), std::move(onFailed),
                  std::move(options));
  }
  void update(const std::string& statement, Seal seal, OnEvent onOk, RequestOptions options = {}) {
    client().update(sender(), statement, seal, std::move(onOk), std::move(options));
  }
  void update2(const std::string& statement, Seal seal, OnEvent onOk, RequestOptions options = {}) {
    client().update2(sender(), statement, seal, std::move(onOk), std::move(options));
  }
  void updateOnce(const std::string& statement, Seal seal, std::function<void(bool ok)> done,
                  const RequestOptions& options = {}) {
    client().updateOnce(sender(), statement, seal, std::move(done), options);
  }
  void updateOnceWithReply(const std::string& statement, Seal seal,
                           std::function<void(bool ok, const std::string& body)> done,
                           const RequestOptions& options = {}) {
    client().updateOnceWithReply(sender(), statement, seal, std::move(done), options);
  }
  void updateAndForget(const std::string& statement, Seal seal) {
    client().updateAndForget(statement, seal);
  }
  void send(Method method, const std::string& value) { client().send(method, value); }
  void download(MediaBase base, const std::string& fileName, std::function<void(bool ok)> done,
                const std::string& folder = "") {
    client().download(sender(), base, fileName, std::move(done), folder);
  }
  // The same, handing the caller's context (a row index, a position, a file name ...) back to
  // the completion together with the outcome.
  template <class Context>
  void download(MediaBase base, const std::string& fileName, Context context,
                std::function<void(const Context&, bool ok)> done, const std::string& folder = "") {
    download(
        base, fileName,
        [context = std::move(context), done = std::move(done)](bool ok) {
          if (done) done(context, ok);
        },
        folder);
  }
  void upload(UploadScript script, const std::string& fileName, const std::string& contentType,
              std::function<void(UploadPhase, bool error)> phase) {
    client().upload(sender(), script, fileName, contentType, std::move(phase));
  }

 protected:
  friend class AwaitedRequests;
  ~RequestSender() = default;
  virtual WebService& client() const = 0;
  // Read at each call: a screen's liveness and name are its current ones.
  virtual Sender sender() const = 0;
};

// The requests of an owner for one thing awaited at a time (the member whose profile was tapped
// last, the list asked for last). next() starts waiting for a new thing: from then on every
// reply, poll, download or upload completion of what was sent through this object before is
// dropped, as if its owner had gone, so a slow reply for the member tapped first can never fill
// the page of the one tapped next. drop() waits for nothing. The owner's own liveness and screen
// test still apply; the object must not outlive its owner.
class AwaitedRequests final : public RequestSender {
 public:
  explicit AwaitedRequests(RequestSender& owner) : owner_(owner) {}
  AwaitedRequests(const AwaitedRequests&) = delete;
  AwaitedRequests& operator=(const AwaitedRequests&) = delete;

  // Makes everything sent before stale; the requests for the new thing go through the result.
  RequestSender& next() {
    ticket_.renew();
    return *this;
  }
  void drop() { ticket_.renew(); }
  // Whether a reply holding `ticket` (from this object's ticket()) is still awaited.
  Watch ticket() const { return ticket_.watch(); }

 protected:
  WebService& client() const override { return owner_.client(); }
  Sender sender() const override {
    Sender from = owner_.sender();
    from.ticket = ticket_.watch();
    from.ticketed = true;
    return from;
  }

 private:
  RequestSender& owner_;
  Lifetime ticket_;
};

}  // namespace velk
