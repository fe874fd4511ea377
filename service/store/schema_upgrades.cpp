#include "service/store/schema_upgrades.h"

#include <algorithm>
#include <string>

namespace velk::service {
namespace {

bool hasColumn(Store& store, const std::string& table, const std::string& column) {
  const auto cols = store.columns(table);
  return std::find(cols.begin(), cols.end(), column) != cols.end();
}

void revokeTokensOnBlock(Store& store) {
  if (store.name() == "sqlite") {
    store.exec(
        "CREATE TRIGGER IF NOT EXISTS Users_Info_Block_Revokes AFTER UPDATE OF Is_Blocked ON "
        "Users_Info WHEN NEW.Is_Blocked > 0 BEGIN DELETE FROM Sign_In_Tokens WHERE User_ID = "
        "NEW.User_ID; END",
        {});
    return;
  }
  if (!store.exec("SELECT 1 AS \"x\" FROM pg_trigger WHERE tgname = 'users_info_block_revokes'", {})
           .empty())
    return;
  store.exec(
      "CREATE OR REPLACE FUNCTION velk_block_revokes_tokens() RETURNS trigger AS $body$ BEGIN "
      "DELETE FROM Sign_In_Tokens WHERE User_ID = NEW.User_ID; RETURN NEW; END $body$ LANGUAGE "
      "plpgsql",
      {});
  store.exec(
      "CREATE TRIGGER users_info_block_revokes AFTER UPDATE OF Is_Blocked ON Users_Info FOR EACH "
      "ROW WHEN (NEW.Is_Blocked > 0) EXECUTE FUNCTION velk_block_revokes_tokens()",
      {});
}

// Every revoked token (a sign-out, a new sign-in from the device, a block, an account deleted,
// an operator's DELETE) is announced to the service processes that keep checked tokens in
// memory (service/auth/sign_in_tokens.h), with the member's id; sent when the revoking
// transaction commits.
void announceRevokedTokens(Store& store) {
  if (store.name() != "postgresql") return;
  if (!store.exec("SELECT 1 AS \"x\" FROM pg_trigger WHERE tgname = 'sign_in_tokens_announce'", {})
           .empty())
    return;
  store.exec(
      "CREATE OR REPLACE FUNCTION velk_announce_revoked_token() RETURNS trigger AS $body$ BEGIN "
      "PERFORM pg_notify('velk_tokens', OLD.User_ID::text); RETURN OLD; END $body$ LANGUAGE "
      "plpgsql",
      {});
  store.exec(
      "CREATE TRIGGER sign_in_tokens_announce AFTER DELETE ON Sign_In_Tokens FOR EACH ROW "
      "EXECUTE FUNCTION velk_announce_revoked_token()",
      {});
}

}  // namespace

void upgradeSchema(Store& store) {
  if (!hasColumn(store, "User_Reports", "reporter_id"))
    store.exec("ALTER TABLE User_Reports ADD COLUMN Reporter_ID INTEGER", {});
  // Rows without a reporter (older services) are distinct to both databases.
  store.exec(
      "CREATE UNIQUE INDEX IF NOT EXISTS User_Reports_Pair ON User_Reports (Reporter_ID, "
      "Reported_ID)",
      {});
  revokeTokensOnBlock(store);
  announceRevokedTokens(store);
  // Media messages name a file of at most 128 characters; other messages stay out of the
  // index (a long text would not fit an index entry).
  store.exec(
      "CREATE INDEX IF NOT EXISTS User_Messages_Media ON User_Messages (the_Msg) WHERE Msg_Type "
      "IN (2, 3, 5)",
      {});
  if (!hasColumn(store, "Media_Uploads", "bytes"))
    store.exec("ALTER TABLE Media_Uploads ADD COLUMN Bytes BIGINT NOT NULL DEFAULT 0", {});
  store.exec("CREATE INDEX IF NOT EXISTS Media_Uploads_Member ON Media_Uploads (User_ID)", {});
}

}  // namespace velk::service
