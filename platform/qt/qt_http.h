#pragma once
// HTTP over QNetworkAccessManager. Completions run from the Qt event loop, once each, never
// from inside the call that started the transfer. Web-service POSTs time out after
// kPostTimeoutMs; a time-out, refusal or any other transport failure is transportOk=false,
// while any HTTP status (an error page too) is a reply with its body.
#include <QNetworkAccessManager>
#include <memory>

#include "engine/platform/http.h"

namespace velk {

class QtHttp : public Http {
 public:
  static constexpr int kPostTimeoutMs = 30000;
  static constexpr int kDownloadTimeoutMs = 60000;

  QtHttp();
  ~QtHttp() override;

  void post(const std::string& url, const HttpHeaders& headers, const std::string& body,
            std::function<void(const HttpReply&)> done) override;
  // A reply with an HTTP error status (404, 500 ...) counts as a failure and leaves an older
  // file in place, so an error page never replaces a cached photo or sound.
  void download(const std::string& url, const std::string& destPath,
                std::function<void(bool ok)> done) override;
  // `error` on Ended is true for a transport failure, a time-out, an unreadable file or an
  // HTTP error status.
  void upload(const std::string& url, const std::string& filePath, const HttpHeaders& headers,
              const std::string& contentType, int timeoutMs,
              std::function<void(UploadPhase, bool error)> progress) override;

 private:
  std::unique_ptr<QNetworkAccessManager> nam_;
};

}  // namespace velk
