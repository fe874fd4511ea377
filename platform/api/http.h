#pragma once
// HTTP as the app uses it: form POSTs to the web service, GET downloads into a file, and
// uploads of a file's bytes. Completions run later on the event thread, exactly once each.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velk {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpReply {
  bool transportOk = false;  // false: no connection, time-out, refused, any transport error
  int status = 0;            // HTTP status when transportOk
  std::string body;
};

enum class UploadPhase { Began, Progress, Ended };

class Http {
 public:
  virtual ~Http() = default;
  // POSTs `body` unchanged (no encoding of any kind) with exactly these headers.
  virtual void post(const std::string& url, const HttpHeaders& headers, const std::string& body,
                    std::function<void(const HttpReply&)> done) = 0;
  // GETs `url` with exactly these headers and stores the body at `destPath`, replacing an
  // older file. `ok` is true when the transfer ended without a transport error.
  virtual void download(const std::string& url, const HttpHeaders& headers,
                        const std::string& destPath, std::function<void(bool ok)> done) = 0;
  // POSTs the bytes of `filePath` with the given headers and content type. `progress` is
  // called with Began, zero or more Progress, then Ended exactly once; `error` is meaningful
  // on Ended.
  virtual void upload(const std::string& url, const std::string& filePath,
                      const HttpHeaders& headers, const std::string& contentType, int timeoutMs,
                      std::function<void(UploadPhase, bool error)> progress) = 0;
};

}  // namespace velk
