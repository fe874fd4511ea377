// Small media files made in code for the demo: announcement pictures and sounds, and the
// photos and voice notes of the demo messages. The bytes are plain baseline JPEG (JFIF) and
// PCM WAV, so every media host check and every player accepts them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace velk::service::demo {

struct Rgb {
  std::uint8_t r, g, b;
};

// Encodes a width x height picture whose pixel (x, y) is given by pixel; quality 1..100.
// width and height must be positive.
std::string encodeJpeg(int width, int height, const std::function<Rgb(int x, int y)>& pixel,
                       int quality = 85);

// The demo pictures: 0 a pair of rings on the theme colours, 1 a sunset over hills,
// 2 a night sky with a crescent; any other number repeats them.
std::string demoPicture(int which, int width, int height);

// A 16-bit mono PCM WAV at 16 kHz of a short tune (which: 0 a chime, 1 a voice-like hum,
// 2 a rising melody), about seconds long.
std::string demoSound(int which, double seconds);

}  // namespace velk::service::demo
