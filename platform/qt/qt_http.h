#pragma once
// HTTP over QNetworkAccessManager. Completions run from the Qt event loop, once each, never
// from inside the call that started the transfer.
//
// Only a transfer that completed counts as a reply: one whose status line, headers and whole
// body arrived. A refusal, a reset, a time-out (also one after the headers), a body cut short of
// its Content-Length or an aborted chunked body is a failed transfer (transportOk=false, no
// body), never a partial reply. Any HTTP status of a completed transfer, an error page too, is a
// reply with its body.
#include <QNetworkAccessManager>
#include <memory>

#include "platform/api/http.h"

namespace velk {

// How long a transfer may go without any data moving before it fails.
struct QtHttpTimeouts {
  int postMs = 30000;
  int downloadMs = 60000;
  int uploadMs = 60000;  // when the caller gives none
};

class QtHttp : public Http {
 public:
  explicit QtHttp(QtHttpTimeouts timeouts = {});
  ~QtHttp() override;

  void post(const std::string& url, const HttpHeaders& headers, const std::string& body,
            std::function<void(const HttpReply&)> done) override;
  // A reply with an HTTP error status (404, 500 ...) counts as a failure and leaves an older
  // file in place, so an error page never replaces a cached photo or sound.
  void download(const std::string& url, const HttpHeaders& headers, const std::string& destPath,
                std::function<void(bool ok)> done) override;
  // `error` on Ended is true for a transport failure, a time-out, an unreadable file or an
  // HTTP error status.
  void upload(const std::string& url, const std::string& filePath, const HttpHeaders& headers,
              const std::string& contentType, int timeoutMs,
              std::function<void(UploadPhase, bool error)> progress) override;

 private:
  QtHttpTimeouts timeouts_;
  std::unique_ptr<QNetworkAccessManager> nam_;
};

}  // namespace velk
