/*
 * Issues random sign-in tokens, stores them by digest, resolves them to members and revokes them.
 * The plain text leaves only as the return value of issue() or reissue(); lookups hash the
 * presented token and search for the digest. Revocations reach forget() or forgetAll(), which bump
 * atomic counters, so a caller that kept an epochOf() value with a checked token sees it change
 * and must ask memberOf() again. listen() feeds notified revocations into the same counters.
 */
#include "service/auth/sign_in_tokens.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <stdexcept>

#include "service/metrics/metrics.h"

namespace velk::service {
namespace {

constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kTokenChars = 43;  // 32 bytes in base64url, no padding
constexpr char kBase64Url[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop goes on
// from `done` until all n are filled. Other errors throw, so no token is built from a partly
// filled buffer.
void fillRandom(unsigned char* out, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const auto got = ::getrandom(out + done, n - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random bytes from the system");
    }
    done += static_cast<std::size_t>(got);
  }
}

}  // namespace

std::string newTokenText() {
  std::array<unsigned char, kTokenBytes + 1> bytes{};  // one spare byte: groups of three
  fillRandom(bytes.data(), kTokenBytes);
  std::string out;
  out.reserve(kTokenChars + 1);
  // Eleven groups of three bytes give 44 characters. The last group, i = 30, has only bytes 30 and
  // 31 and takes 0 for the third, so its fourth character carries no data and the resize to 43
  // drops it.
  for (std::size_t i = 0; i < kTokenBytes; i += 3) {
    const unsigned v =
        (bytes[i] << 16) | (bytes[i + 1] << 8) | (i + 2 < kTokenBytes ? bytes[i + 2] : 0);
    out += kBase64Url[(v >> 18) & 63];
    out += kBase64Url[(v >> 12) & 63];
    out += kBase64Url[(v >> 6) & 63];
    out += kBase64Url[v & 63];
  }
  out.resize(kTokenChars);
  return out;
}

// The hex text is the key of the stored rows: another hash or digit case would leave the tokens
// already issued unfindable.
std::string tokenDigest(std::string_view token) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_Digest(token.data(), token.size(), md, &len, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(std::size_t{2} * len);
  for (unsigned i = 0; i < len; ++i) {
    out += kHex[md[i] >> 4];
    out += kHex[md[i] & 15];
  }
  return out;
}

bool wellFormedToken(std::string_view token) {
  if (token.size() != kTokenChars) return false;
  for (const char c : token) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

void SignInTokens::createTables(Store& store) {
  store.exec(
      "CREATE TABLE IF NOT EXISTS Sign_In_Tokens (Token_Hash VARCHAR(64) PRIMARY KEY, "
      "User_ID INTEGER NOT NULL, Phone_UDID VARCHAR(256) NOT NULL, Issued BIGINT NOT NULL)",
      {});
  store.exec(
      "CREATE INDEX IF NOT EXISTS Sign_In_Tokens_Member ON Sign_In_Tokens (User_ID, Phone_UDID)",
      {});
  // Who uploaded each media file, so that only its uploader can send it or replace it.
  store.exec(
      "CREATE TABLE IF NOT EXISTS Media_Uploads (Host CHAR(1) NOT NULL, File_Name VARCHAR(128) "
      "NOT NULL, User_ID INTEGER NOT NULL, Uploaded BIGINT NOT NULL, PRIMARY KEY (Host, "
      "File_Name))",
      {});
}

std::string SignInTokens::issue(long long member, const std::string& device, long long now) {
  // Drawn before the DELETE, so a failing random source throws while the earlier tokens are still
  // in place.
  std::string token = newTokenText();
  store_.exec("DELETE FROM Sign_In_Tokens WHERE User_ID = ?1 AND Phone_UDID = ?2",
              {member, device});
  // A first sign-in on a device deletes nothing, and the member's memos then stay valid.
  if (store_.changes() > 0) forget(member);
  store_.exec(
      "INSERT INTO Sign_In_Tokens (Token_Hash, User_ID, Phone_UDID, Issued) VALUES (?1, ?2, ?3, "
      "?4)",
      {tokenDigest(token), member, device, now});
  return token;
}

std::string SignInTokens::reissue(std::string_view token, long long now) {
  const auto rows = store_.exec(
      "SELECT User_ID AS \"id\", Phone_UDID AS \"device\" FROM Sign_In_Tokens WHERE Token_Hash "
      "= ?1",
      {tokenDigest(token)});
  if (rows.empty()) throw StoreError("the token to replace is not live");
  // issue() deletes by member and device, which takes the old token's row with it.
  return issue(rows[0]["id"].get<long long>(), rows[0]["device"].get<std::string>(), now);
}

std::optional<long long> SignInTokens::memberOf(std::string_view token) {
  if (!wellFormedToken(token)) return std::nullopt;
  // A block deletes the member's tokens (a trigger); the join also keeps out a token that
  // outlived its member's row or was written back after the block.
  const auto rows = store_.exec(
      "SELECT t.User_ID AS \"id\" FROM Sign_In_Tokens t JOIN Users_Info u ON u.User_ID = "
      "t.User_ID WHERE t.Token_Hash = ?1 AND u.Is_Blocked <= 0",
      {tokenDigest(token)});
  if (rows.empty() || !rows[0]["id"].is_number_integer()) return std::nullopt;
  return rows[0]["id"].get<long long>();
}

// False also for a member without a row, where memberOf() yields nullopt because its join finds no
// user.
bool SignInTokens::shutOut(long long member) {
  return !store_
              .exec("SELECT 1 AS \"x\" FROM Users_Info WHERE User_ID = ?1 AND Is_Blocked > 0",
                    {member})
              .empty();
}

void SignInTokens::revoke(std::string_view token) {
  if (!wellFormedToken(token)) return;
  const auto digest = tokenDigest(token);
  // The owner is read before the DELETE, which removes the row that links token to member. With no
  // row found the owner is unknown, so everyone's memos end.
  const auto rows =
      store_.exec("SELECT User_ID AS \"id\" FROM Sign_In_Tokens WHERE Token_Hash = ?1", {digest});
  store_.exec("DELETE FROM Sign_In_Tokens WHERE Token_Hash = ?1", {digest});
  if (!rows.empty() && rows[0]["id"].is_number_integer())
    forget(rows[0]["id"].get<long long>());
  else
    forgetAll();
}

void SignInTokens::revokeMember(long long member) {
  store_.exec("DELETE FROM Sign_In_Tokens WHERE User_ID = ?1", {member});
  forget(member);
}

void SignInTokens::listen(Notifications& notifications) {
  notifications_ = &notifications;
  notifications.subscribe(
      "velk_tokens",
      [this](std::string_view payload) {
        long long member = 0;
        const auto* end = payload.data() + payload.size();
        // The whole payload must be a number: "42" forgets member 42, while "42x" stops short of
        // the end and forgets everyone, as an empty payload does.
        if (std::from_chars(payload.data(), end, member).ptr == end && !payload.empty())
          forget(member);
        else
          forgetAll();  // not ours to read: be safe
      },
      [this] { forgetAll(); });
}

SignInTokens::Epoch SignInTokens::epochOf(long long member) const {
  // Members share slots: 1 and 4097 both fall in slot 1, so revoking one also ends the other's
  // memos, at the cost of a new lookup. The unsigned cast keeps a negative id inside the array: -1
  // gives 4095.
  const auto slot = static_cast<std::size_t>(static_cast<unsigned long long>(member) % kEpochSlots);
  return {all_.load(), members_[slot].load()};
}

// The count of revocations moves first: a memo that read an epoch after it moved sees the
// count moved too and is not kept.
void SignInTokens::forget(long long member) {
  revocations_.fetch_add(1);
  const auto slot = static_cast<std::size_t>(static_cast<unsigned long long>(member) % kEpochSlots);
  members_[slot].fetch_add(1);
  static auto& counted = metrics::counter("velk_token_cache_invalidations_total",
                                          "Revocations that ended remembered sign-in tokens");
  counted.add();
}

void SignInTokens::forgetAll() {
  revocations_.fetch_add(1);
  // Each Epoch carries all_, so one increment outdates every member's memo without touching the
  // slots.
  all_.fetch_add(1);
  static auto& counted = metrics::counter("velk_token_cache_invalidations_total",
                                          "Revocations that ended remembered sign-in tokens");
  counted.add();
}

}  // namespace velk::service
