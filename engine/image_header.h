#pragma once
// Reads the pixel size from the header of a PNG or JPEG, without decoding the image.
#include <optional>
#include <string>
#include <string_view>

#include "platform/api/renderer.h"

namespace velk {

// Size from the bytes of a PNG (IHDR) or a JPEG (first SOFn marker); nullopt for anything else
// or a truncated header.
std::optional<ImageSize> imageSizeFromBytes(std::string_view bytes);
// Reads as much of the file as the header needs; nullopt when it is missing or not an image.
std::optional<ImageSize> imageSizeOfFile(const std::string& path);

}  // namespace velk
