#pragma once
// The files the app writes itself: a download, a photo taken or picked, a render, a write or a
// removal through Files. Backends note each one here when it ends, so that a painter keeping
// decoded images knows which to read again without looking at the disk on every frame. A file
// changed by another program meanwhile shows as it was until the app writes it. Event thread
// only.
#include <cstdint>
#include <string>

namespace velk {

void noteFileWritten(const std::string& path);
// How often the app has written `path` (an absolute path; "a/./b" and "a/b" are one) in this
// run; 0 for never.
std::uint64_t fileWriteCount(const std::string& path);

}  // namespace velk
