/*
 * Converts sound between sample formats, with every sample passing through a double on the 16-bit
 * scale before it is rounded and clipped. Captured chunks and WAV files share the same per-sample
 * reader, so both treat a given width alike. The chunk converter keeps state between calls, namely
 * the bytes of an unfinished frame, and so serves one stream; WAV decoding and pitch change are
 * plain functions of their input.
 */
#include "platform/qt/qt_pcm.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace velk {
namespace {

// Rounds to nearest and clips before narrowing, so a loud 40000.0 becomes 32767 instead of
// wrapping to a negative value.
std::int16_t clamp16(double v) {
  return static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

enum class Kind { Int, Float };

// One sample of `bytes` width at `p`, scaled to the 16-bit range.
double sampleAt(const char* p, int bytes, Kind kind) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  if (kind == Kind::Float) {
    float f;
    const auto bits = qFromLittleEndian<quint32>(p);
    std::memcpy(&f, &bits, 4);
    // Full scale 1.0 maps to 32767; NaN and infinity become silence, since rounding them to an
    // integer has no defined result.
    return std::isfinite(f) ? static_cast<double>(f) * 32767.0 : 0.0;
  }
  switch (bytes) {
    case 1:
      // Moves the midpoint 128 to zero: 0 gives -32768, 128 gives 0 and 255 gives 32512.
      return (static_cast<int>(u[0]) - 128) * 256.0;  // 8-bit WAV is unsigned
    case 2:
      return qFromLittleEndian<qint16>(p);
    case 3:
      // The three bytes go into the top of a 32-bit word, so that shifting back down copies the
      // sign bit; dividing by 256 then reaches the 16-bit scale. Bytes 00 01 00 read as 256 and
      // give 1.0.
      return static_cast<double>(
                 static_cast<std::int32_t>((u[0] << 8) | (u[1] << 16) | (u[2] << 24)) >> 8) /
             256.0;
    default:
      return qFromLittleEndian<qint32>(p) / 65536.0;
  }
}

}  // namespace

QByteArray Mono16Converter::convert(const char* data, qint64 size) {
  carry_.append(data, size);
  const int bytes = format_.bytesPerSample();
  const int channels = format_.channelCount();
  const int frameBytes = bytes * channels;
  QByteArray out;
  if (frameBytes <= 0) return out;
  // Only whole frames are converted. For 16-bit stereo a frame is 4 bytes, so 10 bytes give 2
  // frames (4 bytes out) and leave 2 bytes in carry_.
  const qint64 frames = carry_.size() / frameBytes;
  out.resize(frames * 2);
  const char* p = carry_.constData();
  for (qint64 f = 0; f < frames; ++f) {
    double sum = 0;
    for (int c = 0; c < channels; ++c, p += bytes) {
      switch (format_.sampleFormat()) {
        case QAudioFormat::UInt8:
          sum += sampleAt(p, 1, Kind::Int);
          break;
        case QAudioFormat::Float:
          sum += sampleAt(p, 4, Kind::Float);
          break;
        default:
          sum += sampleAt(p, bytes, Kind::Int);
      }
    }
    // Averaging keeps the mix in range: channels 100 and 201 sum to 301 and give 151.
    qToLittleEndian(clamp16(sum / channels), out.data() + f * 2);
  }
  carry_.remove(0, frames * frameBytes);
  return out;
}

std::optional<Pcm16> decodeWav(const QByteArray& file) {
  if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") return std::nullopt;
  const char* base = file.constData();
  const qint64 total = file.size();
  int format = 0, channels = 0, rate = 0, bits = 0;
  bool haveFmt = false;
  // Walks the chunks until the data chunk, skipping unknown ones; 64-bit offsets keep a huge
  // declared size from wrapping the position.
  for (qint64 at = 12; at + 8 <= total;) {
    const QByteArray id = file.mid(at, 4);
    const qint64 size = qFromLittleEndian<quint32>(base + at + 4);
    const qint64 body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + size > total) return std::nullopt;
      format = qFromLittleEndian<quint16>(base + body);
      channels = qFromLittleEndian<quint16>(base + body + 2);
      rate = static_cast<int>(qFromLittleEndian<quint32>(base + body + 4));
      bits = qFromLittleEndian<quint16>(base + body + 14);
      // In the extensible layout the real format code is the first two bytes of the subformat
      // field, 24 bytes into the chunk.
      if (format == 0xFFFE && size >= 40) format = qFromLittleEndian<quint16>(base + body + 24);
      haveFmt = true;
    } else if (id == "data") {
      // The samples cannot be interpreted without the format, so a data chunk that comes first is
      // refused.
      if (!haveFmt) return std::nullopt;
      const Kind kind = format == 3 ? Kind::Float : Kind::Int;
      const bool known = (format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                         (format == 3 && bits == 32);
      // A rate field above the int range turned negative in the cast, and the lower bound rejects
      // it here.
      if (!known || channels < 1 || channels > 8 || rate < 1000 || rate > 384000)
        return std::nullopt;
      const int bytes = bits / 8;
      // A recording cut off in transfer (or a streamed header that never got its size) keeps
      // the frames that are there.
      const qint64 available = std::min(size, total - body);
      const qint64 frames = available / (qint64{bytes} * channels);
      Pcm16 pcm;
      pcm.sampleRate = rate;
      pcm.channels = channels;
      pcm.samples.resize(static_cast<std::size_t>(frames * channels));
      const char* p = base + body;
      for (auto& s : pcm.samples) {
        s = clamp16(sampleAt(p, bytes, kind));
        p += bytes;
      }
      return pcm;
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

Pcm16 atPitch(const Pcm16& in, double pitch) {
  // Written as a negation so that NaN also returns the sound unchanged.
  if (!(pitch > 0) || std::abs(pitch - 1.0) < 1e-6 || in.frames() == 0) return in;
  Pcm16 out;
  out.sampleRate = in.sampleRate;
  out.channels = in.channels;
  const std::size_t inFrames = in.frames();
  const auto outFrames =
      static_cast<std::size_t>(std::floor(static_cast<double>(inFrames) / pitch));
  out.samples.resize(outFrames * in.channels);
  for (std::size_t f = 0; f < outFrames; ++f) {
    // Each output frame reads the input at `f * pitch`: at pitch 1.5, frame 1 falls at 1.5,
    // halfway between input frames 1 and 2.
    const double pos = static_cast<double>(f) * pitch;
    const auto i = static_cast<std::size_t>(pos);
    const double frac = pos - static_cast<double>(i);
    // The last input frame has no successor, so it is blended with itself. Slowing 3 frames to
    // pitch 0.5 gives 6, and the last, at 2.5, needs this.
    const std::size_t j = std::min(i + 1, inFrames - 1);
    for (int c = 0; c < in.channels; ++c) {
      const double a = in.samples[i * in.channels + c];
      const double b = in.samples[j * in.channels + c];
      out.samples[f * in.channels + c] = clamp16(a + (b - a) * frac);
    }
  }
  return out;
}

}  // namespace velk
