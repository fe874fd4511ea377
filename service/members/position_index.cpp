#include "service/members/position_index.h"

namespace velk::service {
namespace {

void createSqliteIndex(Store& store) {
  const bool existed =
      !store.exec("SELECT 1 AS \"x\" FROM sqlite_master WHERE name = 'Users_Position'", {}).empty();
  store.exec(
      "CREATE VIRTUAL TABLE IF NOT EXISTS Users_Position USING rtree(id, minLat, maxLat, "
      "minLon, maxLon)",
      {});
  // Every write of a position, by the service or by an operator, keeps the index equal.
  store.exec(
      "CREATE TRIGGER IF NOT EXISTS Users_Position_Insert AFTER INSERT ON Users_Info WHEN "
      "new.User_Lat IS NOT NULL AND new.User_Lon IS NOT NULL BEGIN INSERT INTO Users_Position "
      "VALUES (new.User_ID, new.User_Lat, new.User_Lat, new.User_Lon, new.User_Lon); END",
      {});
  store.exec(
      "CREATE TRIGGER IF NOT EXISTS Users_Position_Update AFTER UPDATE OF User_ID, User_Lat, "
      "User_Lon ON Users_Info BEGIN DELETE FROM Users_Position WHERE id = old.User_ID; INSERT "
      "INTO Users_Position SELECT new.User_ID, new.User_Lat, new.User_Lat, new.User_Lon, "
      "new.User_Lon WHERE new.User_Lat IS NOT NULL AND new.User_Lon IS NOT NULL; END",
      {});
  store.exec(
      "CREATE TRIGGER IF NOT EXISTS Users_Position_Delete AFTER DELETE ON Users_Info BEGIN "
      "DELETE FROM Users_Position WHERE id = old.User_ID; END",
      {});
  // A database of an earlier version: index the positions it already holds.
  if (!existed)
    store.exec(
        "INSERT INTO Users_Position SELECT User_ID, User_Lat, User_Lat, User_Lon, User_Lon FROM "
        "Users_Info WHERE User_Lat IS NOT NULL AND User_Lon IS NOT NULL",
        {});
}

}  // namespace

void createPositionIndex(Store& store) {
  // The home screen's options (online, gender, nationality) narrow the members a very
  // selective list reads when it reads every admitted member instead of walking.
  store.exec(
      "CREATE INDEX IF NOT EXISTS Users_Info_Online ON Users_Info (Status, User_Gender, "
      "User_Citizenship)",
      {});
  if (store.name() == "sqlite") return createSqliteIndex(store);
  for (const auto& band : kPositionBands)
    store.exec(std::string("CREATE INDEX IF NOT EXISTS ") + band.indexName +
                   " ON Users_Info USING gist (" + bandPoint(band, "") + ")",
               {});
}

}  // namespace velk::service
