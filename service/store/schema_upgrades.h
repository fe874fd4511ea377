// What the service adds to a database of the shipped schema, on a new database and on one an
// older service created alike: each step checks what is there first, so it runs at every start
// and changes nothing the second time. Runs inside the schema transaction (services starting
// together take turns). Throws StoreError.
#pragma once

#include "service/store/store.h"

namespace velk::service {

// - User_Reports.Reporter_ID and one row per reporter and reported member (rows of older
//   services keep an empty reporter);
// - a block by the operator (Users_Info.Is_Blocked set above 0, by any statement) deletes the
//   member's sign-in tokens in the same statement;
// - on PostgreSQL, every deleted sign-in token is announced on the channel `velk_tokens` with
//   its member's id (service/store/notifications.h);
// - an index of the media messages by file name, for the media hosts' check of who may fetch;
// - Media_Uploads.Bytes, the stored size of each upload, for the upload quota.
void upgradeSchema(Store& store);

}  // namespace velk::service
