// Reads just enough of a generated file to tell what it is and how big: the PNG and
// JPEG headers, the RIFF/WAVE chunks, the MP3 frame sync. Never throws; a file that is
// missing, short or of another kind gives std::nullopt / false.
#pragma once

#include <optional>
#include <string>

#include "tools/assets/asset_list.h"

namespace velk::assets {

// Width and height from a PNG's IHDR chunk.
std::optional<PixelSize> pngSize(const std::string& file);

// Width and height from a baseline or progressive JPEG's start-of-frame marker.
std::optional<PixelSize> jpegSize(const std::string& file);

// Length in milliseconds of a PCM WAVE file with a non-empty data chunk.
std::optional<int> wavDurationMs(const std::string& file);

// True when the file starts with an ID3 tag or an MPEG audio frame header and has audio
// frames after it.
bool looksLikeMp3(const std::string& file);

}  // namespace velk::assets
