#include "service/store/sqlite_nearest.h"

#include <sqlite3.h>

namespace velk::service {
namespace {

// The R*Tree visits its nodes and entries in order of the score given here, lowest first:
// the distance measure from the caller to the node's box, which never falls from a node to
// the boxes inside it. Entries therefore come out nearest first, and a LIMIT ends the walk.
int nearestScore(sqlite3_rtree_query_info* q) {
  if (q->nParam != 3 || q->nCoord != 4) return SQLITE_ERROR;
  const auto* c = q->aCoord;
  q->rScore = boxDistance(q->aParam[0], q->aParam[1], q->aParam[2], c[0], c[1], c[2], c[3]);
  q->eWithin = PARTLY_WITHIN;
  return SQLITE_OK;
}

}  // namespace

bool registerPositionQuery(sqlite3* db) {
  return sqlite3_rtree_query_callback(db, "velk_nearest", nearestScore, nullptr, nullptr) ==
         SQLITE_OK;
}

}  // namespace velk::service
