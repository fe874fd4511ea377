#pragma once
// HTTP through the browser's fetch(). A transfer that does not complete (refused, cut off,
// timed out, blocked by the browser) is a transport failure, as in the Qt backend; a complete
// reply with any status is a reply. Downloads replace their file only when the whole body
// arrived with a status below 400. Completions run later, from the browser's event loop,
// exactly once each; ones still pending when this object goes are dropped unrun.
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/api/clock.h"
#include "platform/api/http.h"

namespace velk {

struct WebHttpTimeouts {
  int postMs = 30000;
  int downloadMs = 60000;
  int uploadMs = 60000;  // when the caller gives none
};

class WebHttp : public Http {
 public:
  explicit WebHttp(Clock& clock, WebHttpTimeouts timeouts = {});
  ~WebHttp() override;

  void post(const std::string& url, const HttpHeaders& headers, const std::string& body,
            std::function<void(const HttpReply&)> done) override;
  void download(const std::string& url, const HttpHeaders& headers, const std::string& destPath,
                std::function<void(bool ok)> done) override;
  void upload(const std::string& url, const std::string& filePath, const HttpHeaders& headers,
              const std::string& contentType, int timeoutMs,
              std::function<void(UploadPhase, bool error)> progress) override;

  // From the page: the transfer `id` ended. `complete` false: a transport failure.
  void finished(int id, bool complete, int status, std::string body);

 private:
  struct Pending {
    std::function<void(const HttpReply&)> posted;
    std::function<void(bool)> downloaded;
    std::string destPath;
    std::function<void(UploadPhase, bool)> uploaded;
  };
  int send(Pending pending, const std::string& url, const HttpHeaders& headers,
           const std::string& body, int timeoutMs, bool get);

  Clock& clock_;
  WebHttpTimeouts timeouts_;
  int nextId_ = 1;
  std::unordered_map<int, Pending> pending_;
};

// Writes `data` to `path` through a temporary file beside it and a rename, so that the file is
// either the old or the new one; false when it could not be written.
bool replaceFile(const std::string& path, const std::string& data);

}  // namespace velk
