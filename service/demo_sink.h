// Fills a new database with the demo content (members, captions, lookups, messages, media).
#pragma once

#include <string>

#include "service/media/media_store.h"
#include "service/store/store.h"

namespace velk::service {

// Runs the demo generator into store and media in one transaction. Every table and column
// it names is checked against the database's own tables first, and every value is bound as a
// parameter. Throws std::runtime_error when the demo library is not part of this build or a
// row does not fit the schema (nothing is kept then). With onlyIfEmpty, nothing is written
// when the database already has members or countries, checked inside that transaction, so
// that of several services starting together on a new database only the first fills it.
void fillDemoData(Store& store, MediaStore& media, const std::string& photoDir, int members,
                  bool onlyIfEmpty = false);

}  // namespace velk::service
