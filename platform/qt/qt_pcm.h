#pragma once
// PCM helpers of the recorder and the player: converting captured audio to 16-bit mono,
// decoding a WAV file, and resampling a voice to play it at a pitch factor.
#include <QAudioFormat>
#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

namespace velk {

// Converts chunks of captured audio in `format` to 16-bit mono (channels averaged). A chunk
// may end inside a frame: the rest waits for the next chunk.
class Mono16Converter {
 public:
  explicit Mono16Converter(const QAudioFormat& format) : format_(format) {}
  QByteArray convert(const char* data, qint64 size);

 private:
  QAudioFormat format_;
  QByteArray carry_;
};

struct Pcm16 {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved frames
  std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Reads a RIFF WAVE file of integer PCM (8, 16, 24 or 32 bits) or 32-bit float, plain or
// extensible. nullopt for anything else, or when the header or the fmt chunk is cut short;
// a data chunk cut short keeps its whole frames.
std::optional<Pcm16> decodeWav(const QByteArray& file);

// The same sound `pitch` times faster and higher (speed and pitch together), at the same sample
// rate: about frames / pitch frames, linearly interpolated. A pitch <= 0 counts as 1.
Pcm16 atPitch(const Pcm16& in, double pitch);

}  // namespace velk
