/*
 * Plays the server for a test by script. post, download and upload fill a SimRequest and hand it
 * to dispatch, which records it, looks for a matching expectation and then for the default
 * responder, and passes a ready answer to deliver. deliver puts the callback on the clock, so the
 * clock must move on before it runs. requests_, answered_ and pending_ grow together, and one
 * index names the same request in all three; held requests are remembered by that index until
 * release.
 */
#include "platform/sim/sim_http.h"

#include "platform/api/file_writes.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/sim/sim_clock.h"

namespace velk {

bool urlMatches(const std::string& url, const std::string& pattern) {
  // The size test comes first because the subtraction would wrap for a pattern longer than the
  // URL. An empty pattern matches every URL.
  return url.size() >= pattern.size() &&
         url.compare(url.size() - pattern.size(), pattern.size(), pattern) == 0;
}

std::string SimRequest::header(const std::string& name) const {
  auto lower = [](std::string s) {
    // tolower needs a value in the unsigned char range, hence the inner cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::string want = lower(name);
  for (const auto& [k, v] : headers) {
    if (lower(k) == want) return v;
  }
  return "";
}

SimHttp::Expectation& SimHttp::Expectation::reply(std::string body, int status) {
  response_ = SimResponse::text(std::move(body), status);
  // Undoes an earlier hold(), so whichever of the two is called last decides.
  held_ = false;
  return *this;
}
SimHttp::Expectation& SimHttp::Expectation::noConnection() {
  response_ = SimResponse::noConnection();
  held_ = false;
  return *this;
}
SimHttp::Expectation& SimHttp::Expectation::hold() {
  held_ = true;
  return *this;
}
SimHttp::Expectation& SimHttp::Expectation::latency(int ms) {
  latencyMs_ = std::max(0, ms);
  return *this;
}
SimHttp::Expectation& SimHttp::Expectation::bodyContains(std::string needle) {
  bodyNeedle_ = std::move(needle);
  return *this;
}
SimHttp::Expectation& SimHttp::Expectation::always() {
  // dispatch counts down positive values only, so -1 is never used up.
  remaining_ = -1;
  return *this;
}
SimHttp::Expectation& SimHttp::Expectation::times(int n) {
  // With 0 left, dispatch passes the expectation over.
  remaining_ = std::max(0, n);
  return *this;
}

void SimHttp::Expectation::release(const std::string& body, int status) {
  // Taking the list out first means a second call touches just the requests held since. One
  // already answered through answer() is ignored by deliver, and the expectation's latency does
  // not apply here.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (std::size_t index : waiting) http_->answer(index, SimResponse::text(body, status));
}

void SimHttp::Expectation::releaseNoConnection() {
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (std::size_t index : waiting) http_->answer(index, SimResponse::noConnection());
}

SimHttp::Expectation& SimHttp::expect(SimRequest::Kind kind, const std::string& pattern) {
  auto e = std::make_unique<Expectation>();
  e->http_ = this;
  e->kind_ = kind;
  e->pattern_ = pattern;
  expectations_.push_back(std::move(e));
  return *expectations_.back();
}

SimHttp::Expectation& SimHttp::expectPost(const std::string& p) {
  return expect(SimRequest::Kind::Post, p);
}
SimHttp::Expectation& SimHttp::expectDownload(const std::string& p) {
  return expect(SimRequest::Kind::Download, p);
}
SimHttp::Expectation& SimHttp::expectUpload(const std::string& p) {
  return expect(SimRequest::Kind::Upload, p);
}

std::vector<SimRequest> SimHttp::requestsTo(const std::string& urlPattern) const {
  std::vector<SimRequest> out;
  for (const auto& r : requests_) {
    if (urlMatches(r.url, urlPattern)) out.push_back(r);
  }
  return out;
}

std::vector<SimRequest> SimHttp::requestsSince(std::size_t count) const {
  if (count >= requests_.size()) return {};
  return {requests_.begin() + static_cast<std::ptrdiff_t>(count), requests_.end()};
}

std::vector<std::size_t> SimHttp::unanswered() const {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < answered_.size(); ++i) {
    // A request counts as answered once its answer is scheduled, even if the callback has not run
    // yet.
    if (!answered_[i]) out.push_back(i);
  }
  return out;
}

std::vector<std::string> SimHttp::unmetExpectations() const {
  std::vector<std::string> out;
  for (const auto& e : expectations_) {
    // One hit is enough: a times(3) that served a single request is not listed.
    if (e->remaining_ > 0 && e->hits_ == 0) out.push_back(e->pattern_);
  }
  return out;
}

void SimHttp::answer(std::size_t index, const SimResponse& response) {
  deliver(index, response, 0);
}

void SimHttp::dispatch(SimRequest request, Pending pending) {
  request.atMs = clock_.nowMs();
  std::size_t index = requests_.size();
  // All three lists grow before any matching, since deliver checks the index against them.
  requests_.push_back(std::move(request));
  answered_.push_back(false);
  pending_.push_back(std::move(pending));
  const SimRequest& r = requests_.back();
  if (r.kind == SimRequest::Kind::Upload) {
    // Began arrives at once (on the next turn), the end only with the answer.
    auto progress = pending_[index].upload;
    // Started before the answer's timer, so even with no latency Began runs ahead of Ended: the
    // clock keeps start order for equal due times.
    clock_.startTimer(0, [progress] {
      if (progress) progress(UploadPhase::Began, false);
    });
  }
  for (auto& e : expectations_) {
    // Expectations are tried in the order they were set up, and the first that fits takes the
    // request.
    if (e->kind_ != r.kind || e->remaining_ == 0 || !urlMatches(r.url, e->pattern_)) continue;
    if (!e->bodyNeedle_.empty() && r.body.find(e->bodyNeedle_) == std::string::npos) continue;
    if (e->remaining_ > 0) --e->remaining_;
    ++e->hits_;
    if (e->held_) {
      e->waiting_.push_back(index);
    } else {
      deliver(index, e->response_, e->latencyMs_);
    }
    return;
  }
  if (responder_) {
    if (auto response = responder_(requests_[index])) deliver(index, *response, 0);
  }
}

void SimHttp::deliver(std::size_t index, const SimResponse& response, int latencyMs) {
  if (index >= answered_.size() || answered_[index]) return;
  // Set when the answer is scheduled, so that a second answer to the same request is dropped.
  answered_[index] = true;
  Pending pending = std::move(pending_[index]);
  SimRequest::Kind kind = requests_[index].kind;
  std::string dest = requests_[index].destPath;
  // The timer gets copies because the vectors may have grown and moved their elements by the time
  // it runs.
  clock_.startTimer(latencyMs, [kind, dest, response, pending] {
    switch (kind) {
      case SimRequest::Kind::Post: {
        HttpReply reply;
        // A 404 still has transportOk true; without a connection the status is 0.
        reply.transportOk = response.connected;
        reply.status = response.connected ? response.status : 0;
        if (response.connected) reply.body = response.body;
        if (pending.post) pending.post(reply);
        break;
      }
      case SimRequest::Kind::Download: {
        // The connection and the file write decide the result; the status plays no part.
        bool ok = response.connected;
        if (ok) {
          std::ofstream out(dest, std::ios::binary | std::ios::trunc);
          out.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
          out.close();
          ok = static_cast<bool>(out);
          if (ok) noteFileWritten(dest);
        }
        if (pending.download) pending.download(ok);
        break;
      }
      case SimRequest::Kind::Upload: {
        // 399 still counts as success, 400 as an error.
        bool error = !response.connected || response.status >= 400;
        if (pending.upload) pending.upload(UploadPhase::Ended, error);
        break;
      }
    }
  });
}

void SimHttp::post(const std::string& url, const HttpHeaders& headers, const std::string& body,
                   std::function<void(const HttpReply&)> done) {
  SimRequest r;
  r.kind = SimRequest::Kind::Post;
  r.url = url;
  r.headers = headers;
  r.body = body;
  dispatch(std::move(r), Pending{std::move(done), {}, {}});
}

void SimHttp::download(const std::string& url, const HttpHeaders& headers,
                       const std::string& destPath, std::function<void(bool ok)> done) {
  SimRequest r;
  r.kind = SimRequest::Kind::Download;
  r.url = url;
  r.headers = headers;
  r.destPath = destPath;
  dispatch(std::move(r), Pending{{}, std::move(done), {}});
}

void SimHttp::upload(const std::string& url, const std::string& filePath,
                     const HttpHeaders& headers, const std::string& contentType, int timeoutMs,
                     std::function<void(UploadPhase, bool error)> progress) {
  SimRequest r;
  r.kind = SimRequest::Kind::Upload;
  r.url = url;
  r.filePath = filePath;
  r.headers = headers;
  r.contentType = contentType;
  r.timeoutMs = timeoutMs;
  // Reads the bytes at once, so that later changes to the file do not alter the record and
  // bodyContains can match them. If the file cannot be opened, the body stays empty and the
  // request still goes out.
  std::ifstream in(filePath, std::ios::binary);
  if (in) {
    std::ostringstream bytes;
    bytes << in.rdbuf();
    r.body = bytes.str();
  }
  dispatch(std::move(r), Pending{{}, {}, std::move(progress)});
}

}  // namespace velk
