#pragma once
// Small valid media files that the fakes write where a real device would put a capture.
#include <string>

namespace velk {

// A baseline grey JPEG of w x h pixels.
std::string flatJpeg(int width, int height);
// A white PNG of w x h pixels (1-bit grey, stored without compression).
std::string blankPng(int width, int height);
// A mono 8 kHz 16-bit WAV of silence.
std::string silentWav(int milliseconds);
// Writes bytes to a path, replacing it; false on failure.
bool writeBytes(const std::string& path, const std::string& bytes);

}  // namespace velk
