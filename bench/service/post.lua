-- wrk script: POST one form body (from the environment) to the path given on the command
-- line, and print the latency percentiles the benchmark reports.
wrk.method = "POST"
wrk.body = os.getenv("VELK_BENCH_BODY")
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.headers["accept"] = "application/json"
-- The member's sign-in token, as the app sends it with every request (nginx ignores it).
local token = os.getenv("VELK_BENCH_TOKEN")
if token and token ~= "" then wrk.headers["Authorization"] = "Bearer " .. token end

done = function(summary, latency, requests)
  local secs = summary.duration / 1e6
  io.write(string.format("RESULT requests=%d errors=%d rate=%.0f p50_ms=%.2f p95_ms=%.2f p99_ms=%.2f\n",
    summary.requests, summary.errors.status + summary.errors.connect + summary.errors.read +
    summary.errors.write + summary.errors.timeout, summary.requests / secs,
    latency:percentile(50) / 1000, latency:percentile(95) / 1000, latency:percentile(99) / 1000))
end
