/*
 * Turns posts, downloads and uploads into numbered browser fetches and brings each result back to
 * its callback. A request fills one callback of a Pending, and send files it under a fresh id
 * before the fetch starts. The page later hands that id to finished, which takes the entry out and
 * chooses the ending by the callback that is set. A downloaded body goes to disk through
 * replaceFile.
 */
#include "platform/web/web_http.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/web/web_glue.h"

namespace velk {
namespace {

// Flattens the headers to alternating name and value lines: {A: 1} and {B: 2} become
// "A\n1\nB\n2\n".
std::string headerLines(const HttpHeaders& headers) {
  std::string out;
  for (const auto& [name, value] : headers) {
    // A line break inside a header would split it into two on the page's side.
    if (name.find('\n') != std::string::npos || value.find('\n') != std::string::npos) continue;
    out += name + '\n' + value + '\n';
  }
  return out;
}

}  // namespace

bool replaceFile(const std::string& path, const std::string& data) {
  const std::string temporary = path + ".part";
  std::error_code ec;
  // The error code only keeps this from throwing; a directory that could not be made shows up as a
  // failed open below.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  {
    // The inner scope closes the stream before the rename, so the renamed file is complete.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  // Asked for only after the rename, when the new file is in place.
  velk_js_persist();
  return true;
}

WebHttp::WebHttp(Clock& clock, WebHttpTimeouts timeouts) : clock_(clock), timeouts_(timeouts) {}

WebHttp::~WebHttp() = default;

int WebHttp::send(Pending pending, const std::string& url, const HttpHeaders& headers,
                  const std::string& body, int timeoutMs, bool get) {
  const int id = nextId_++;
  // Stored before the fetch starts, so the id is already known whenever its answer comes.
  pending_.emplace(id, std::move(pending));
  velk_js_fetch(id, url.c_str(), headerLines(headers).c_str(), body.data(),
                static_cast<int>(body.size()), timeoutMs, get);
  return id;
}

void WebHttp::post(const std::string& url, const HttpHeaders& headers, const std::string& body,
                   std::function<void(const HttpReply&)> done) {
  Pending p;
  p.posted = std::move(done);
  send(std::move(p), url, headers, body, timeouts_.postMs, false);
}

void WebHttp::download(const std::string& url, const HttpHeaders& headers,
                       const std::string& destPath, std::function<void(bool ok)> done) {
  Pending p;
  p.downloaded = std::move(done);
  p.destPath = destPath;
  send(std::move(p), url, headers, {}, timeouts_.downloadMs, true);
}

void WebHttp::upload(const std::string& url, const std::string& filePath,
                     const HttpHeaders& headers, const std::string& contentType, int timeoutMs,
                     std::function<void(UploadPhase, bool error)> progress) {
  // One shared copy of the callback serves both the timer and the pending entry, so any state it
  // carries is common to Began and Ended.
  auto report = std::make_shared<std::function<void(UploadPhase, bool)>>(std::move(progress));
  std::ifstream in(filePath, std::ios::binary);
  if (!in) {
    // Still report both phases, later, as every upload does.
    clock_.startTimer(0, [report]() {
      (*report)(UploadPhase::Began, false);
      (*report)(UploadPhase::Ended, true);
    });
    return;
  }
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  HttpHeaders all = headers;
  all.emplace_back("Content-Type", contentType);
  Pending p;
  p.uploaded = [report](UploadPhase phase, bool error) { (*report)(phase, error); };
  // fetch() reports no upload progress: Began, then Ended.
  clock_.startTimer(0, [report]() { (*report)(UploadPhase::Began, false); });
  // A timeout of zero or less means the configured one, 60000 ms by default.
  send(std::move(p), url, all, data, timeoutMs > 0 ? timeoutMs : timeouts_.uploadMs, false);
}

void WebHttp::finished(int id, bool complete, int status, std::string body) {
  auto it = pending_.find(id);
  // An unknown id, or a second answer for the same one, is ignored.
  if (it == pending_.end()) return;
  Pending p = std::move(it->second);
  // Removed before the callback runs, which may start another transfer and so change the map.
  pending_.erase(it);
  if (p.posted) {
    HttpReply reply;
    reply.transportOk = complete;
    if (complete) {
      reply.status = status;
      reply.body = std::move(body);
    }
    p.posted(reply);
  } else if (p.downloaded) {
    // The order of the tests matters: a cut-off transfer or a 404 stops before replaceFile, and
    // the old file stays.
    const bool ok = complete && status < 400 && replaceFile(p.destPath, body);
    p.downloaded(ok);
  } else if (p.uploaded) {
    // Began was posted before the transfer started, so it has run by now.
    p.uploaded(UploadPhase::Ended, !complete || status >= 400);
  }
}

}  // namespace velk
