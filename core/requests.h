#pragma once
// The one-call request API bound to an owner: a screen (Screen) or the app's lifetime owner
// (AppWork). Each call hands the owner's Sender (liveness and screen test) to the web-service
// client, so an owner writes one line per request; see web_service.h for the calls' contracts.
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
  void update2Once(const std::string& statement, Seal seal, std::function<void(bool ok)> done,
                   const RequestOptions& options = {}) {
    client().update2Once(sender(), statement, seal, std::move(done), options);
  }
  void update2OnceWithReply(const std::string& statement, Seal seal,
                            std::function<void(bool ok, const std::string& body)> done,
                            const RequestOptions& options = {}) {
    client().update2OnceWithReply(sender(), statement, seal, std::move(done), options);
  }
  void updateAndForget(const std::string& statement, Seal seal) {
    client().updateAndForget(statement, seal);
  }
  void send(Method method, const std::string& value) { client().send(method, value); }
  void download(MediaBase base, const std::string& fileName, std::function<void(bool ok)> done) {
    client().download(sender(), base, fileName, std::move(done));
  }
  // The same, handing the caller's context (a row index, a position, a file name ...) back to
  // the completion together with the outcome.
  template <class Context>
  void download(MediaBase base, const std::string& fileName, Context context,
                std::function<void(const Context&, bool ok)> done) {
    download(base, fileName, [context = std::move(context), done = std::move(done)](bool ok) {
      if (done) done(context, ok);
    });
  }
  void upload(UploadScript script, const std::string& fileName, const std::string& contentType,
              std::function<void(UploadPhase, bool error)> phase) {
    client().upload(sender(), script, fileName, contentType, std::move(phase));
  }

 protected:
  ~RequestSender() = default;
  virtual WebService& client() const = 0;
  // Read at each call: a screen's liveness and name are its current ones.
  virtual Sender sender() const = 0;
};

}  // namespace velk
