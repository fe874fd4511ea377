// A running velk-service on loopback for the protocol tests, on SQLite or PostgreSQL, with a
// pinned clock, test seals and a little reference data (two languages, a few countries and
// lookup texts). Each test gets a fresh data folder (and a fresh PostgreSQL database).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "service/service.h"
#include "service/tests/http_client.h"

namespace velk::service::test {

enum class StoreKind { Sqlite, Postgres };
std::string storeName(const ::testing::TestParamInfo<StoreKind>& info);

inline constexpr long long kNow = 1800000000;  // the pinned clock
inline constexpr long long kEnglish = 229, kArabic = 241;

// The test value of a seal setting ("sealService" -> 11 characters), as the test configs set it.
std::string testSeal(const std::string& name);

class ServiceTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The test value of a seal setting ("sealService" -> 11 characters).
  static std::string seal(const std::string& name);
  // POST field=value<seal of sealName> to the method.
  HttpResult call(const std::string& method, const std::string& field, const std::string& value,
                  const std::string& sealName);
  HttpResult post(const std::string& method, const std::string& body);
  // call() with "Authorization: Bearer <token>" (no header for an empty token).
  HttpResult callWithToken(const std::string& token, const std::string& method,
                           const std::string& field, const std::string& value,
                           const std::string& sealName);
  // The decoded JSON reply of call(); fails the test on a non-200 status or bad JSON.
  nlohmann::json rows(const std::string& method, const std::string& field, const std::string& value,
                      const std::string& sealName);

  // Signs device-<id> in and returns the token of the reply (fails the test without one).
  std::string signIn(long long id);

  Rows sql(const std::string& query, const std::vector<SqlValue>& params = {});
  // Inserts a member with User_ID id and the given columns (defaults elsewhere).
  void addMember(long long id, const std::map<std::string, SqlValue>& columns = {});
  // Every row of every table, comparable before and after a request.
  std::string snapshot();
  // One series of GET /metrics as written ("name{label=\"value\"}"), 0 when absent; fails
  // the test when the text breaks the format. Counters add up over the whole test process,
  // so tests compare values before and after.
  double metric(const std::string& series);

  unsigned short port(char role) const { return service_->port(role); }
  Service& service() { return *service_; }
  // A second running service on the same database (the same SQLite file, the same
  // PostgreSQL database) with listeners of its own, as another process sharing the store.
  std::unique_ptr<Service> startAnotherService();
  // The configuration of the test's service (settings, data folder, pinned clock).
  ServiceConfig config() const;
  std::string dataDir_;
  // [server] tokens of the test's service. The protocol suites test what each request does
  // and run with optional tokens; the token suites set "required" (the shipped default).
  std::string tokensMode_ = "optional";
  // More [server] settings of the test's service (key, value), set before SetUp.
  std::vector<std::pair<std::string, std::string>> serverSettings_;
  // The service clock, kNow unless a test moves it.
  std::shared_ptr<std::atomic<long long>> clock_ = std::make_shared<std::atomic<long long>>(kNow);

 private:
  Settings settings_;
  std::unique_ptr<Service> service_;
};

}  // namespace velk::service::test
