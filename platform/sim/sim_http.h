#pragma once
// Scripted HTTP for tests. A test states what the next requests to a URL get:
//
//   sim.http.expectPost("/GeneralSQL").reply("[{\"F1\":\"1\"}]");
//   sim.http.expectPost("/GeneralSQL").noConnection();
//   auto& held = sim.http.expectPost("/insertMsg").hold();   // answered later: held.release("ok")
//
// A request takes the first unused expectation of its kind whose URL equals the pattern or ends
// with it; an expectation serves one request unless always() or times(n) says otherwise. Without
// a matching expectation the default responder (if set) answers; otherwise the request stays
// unanswered (held) for ever, so an unscripted retry loop cannot spin. Every request is recorded.
// Answers arrive through the clock (after the expectation's latency, default 0 ms), never
// inside the call that sent the request.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/api/http.h"

namespace velk {

class SimClock;

struct SimRequest {
  enum class Kind { Post, Download, Upload };
  Kind kind = Kind::Post;
  std::string url;
  HttpHeaders headers;
  std::string body;         // Post: the body; Upload: the file's bytes when it was sent
  std::string destPath;     // Download
  std::string filePath;     // Upload
  std::string contentType;  // Upload
  int timeoutMs = 0;        // Upload
  std::int64_t atMs = 0;    // clock time when it was sent

  // The first header of that name (case-insensitive), or "".
  std::string header(const std::string& name) const;
};

// How a request is answered.
struct SimResponse {
  bool connected = true;  // false: the no-connection outcome
  int status = 200;
  std::string body;  // Post: the reply; Download: the bytes written to the file
  static SimResponse text(std::string body, int status = 200) {
    return {true, status, std::move(body)};
  }
  static SimResponse noConnection() { return {false, 0, {}}; }
};

class SimHttp : public Http {
 public:
  class Expectation {
   public:
    Expectation& reply(std::string body, int status = 200);
    Expectation& noConnection();
    // Matches, but answers only when release() is called.
    Expectation& hold();
    Expectation& latency(int ms);
    // Takes only requests whose body contains `needle` (e.g. "from Captions").
    Expectation& bodyContains(std::string needle);
    Expectation& always();
    Expectation& times(int n);
    // Answers the requests this held expectation has taken so far (each once).
    void release(const std::string& body, int status = 200);
    void releaseNoConnection();
    int hits() const { return hits_; }
    bool used() const { return hits_ > 0; }

   private:
    friend class SimHttp;
    SimHttp* http_ = nullptr;
    SimRequest::Kind kind_;
    std::string pattern_;
    std::string bodyNeedle_;
    SimResponse response_;
    bool held_ = false;
    int latencyMs_ = 0;
    int remaining_ = 1;  // -1: unlimited
    int hits_ = 0;
    std::vector<std::size_t> waiting_;  // indexes of held requests
  };

  explicit SimHttp(SimClock& clock) : clock_(clock) {}

  Expectation& expectPost(const std::string& urlPattern);
  Expectation& expectDownload(const std::string& urlPattern);
  Expectation& expectUpload(const std::string& urlPattern);
  // Answers requests that no expectation takes; return nullopt to leave one unanswered.
  void setDefaultResponder(std::function<std::optional<SimResponse>(const SimRequest&)> fn) {
    responder_ = std::move(fn);
  }

  const std::vector<SimRequest>& requests() const { return requests_; }
  // Requests whose URL equals or ends with `urlPattern`, in order.
  std::vector<SimRequest> requestsTo(const std::string& urlPattern) const;
  const SimRequest* lastRequest() const { return requests_.empty() ? nullptr : &requests_.back(); }
  // Requests not answered yet (held or unscripted), oldest first, as indexes into requests().
  std::vector<std::size_t> unanswered() const;
  // Answers an unanswered request now (through the clock like any answer).
  void answer(std::size_t requestIndex, const SimResponse& response);
  // Patterns of expectations that still wait for a request (always() ones excepted).
  std::vector<std::string> unmetExpectations() const;
  // Requests sent after the first `count` (pass requests().size() taken earlier).
  std::vector<SimRequest> requestsSince(std::size_t count) const;

  void post(const std::string& url, const HttpHeaders& headers, const std::string& body,
            std::function<void(const HttpReply&)> done) override;
  void download(const std::string& url, const HttpHeaders& headers, const std::string& destPath,
                std::function<void(bool ok)> done) override;
  void upload(const std::string& url, const std::string& filePath, const HttpHeaders& headers,
              const std::string& contentType, int timeoutMs,
              std::function<void(UploadPhase, bool error)> progress) override;

 private:
  struct Pending {
    std::function<void(const HttpReply&)> post;
    std::function<void(bool)> download;
    std::function<void(UploadPhase, bool)> upload;
  };
  Expectation& expect(SimRequest::Kind kind, const std::string& pattern);
  void dispatch(SimRequest request, Pending pending);
  void deliver(std::size_t index, const SimResponse& response, int latencyMs);

  SimClock& clock_;
  std::deque<std::unique_ptr<Expectation>> expectations_;
  std::function<std::optional<SimResponse>(const SimRequest&)> responder_;
  std::vector<SimRequest> requests_;
  std::vector<bool> answered_;
  std::vector<Pending> pending_;
};

// Whether `url` equals `pattern` or ends with it.
bool urlMatches(const std::string& url, const std::string& pattern);

}  // namespace velk
