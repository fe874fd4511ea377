#pragma once
// Reads back a WAV file the way a strict player would: the RIFF and data sizes must match the
// file and the PCM fields must agree with each other. And, where Debian's sox is installed,
// what `soxi` makes of it.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QtEndian>
#include <optional>

namespace velk::testing {

struct WavHeader {
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
  qint64 dataBytes = 0;
};

// nullopt (with the reason in `why`) when the header is not a consistent 16-byte PCM header.
inline std::optional<WavHeader> readPcmHeader(const QString& path, QString* why) {
  auto fail = [why](const char* reason) {
    *why = reason;
    return std::optional<WavHeader>{};
  };
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return fail("cannot open");
  const QByteArray d = f.readAll();
  const char* p = d.constData();
  auto u16 = [&](int at) { return qFromLittleEndian<quint16>(p + at); };
  auto u32 = [&](int at) { return static_cast<qint64>(qFromLittleEndian<quint32>(p + at)); };
  if (d.size() < 44) return fail("shorter than a header");
  if (d.left(4) != "RIFF" || d.mid(8, 8) != "WAVEfmt " || d.mid(36, 4) != "data")
    return fail("not a plain RIFF WAVE layout");
  WavHeader h{u16(22), static_cast<int>(u32(24)), u16(34), u32(40)};
  if (u32(4) != d.size() - 8) return fail("RIFF size does not match the file");
  if (h.dataBytes != d.size() - 44) return fail("data size does not match the file");
  if (u32(16) != 16 || u16(20) != 1) return fail("not a PCM fmt chunk");
  const int blockAlign = h.channels * h.bits / 8;
  if (u16(32) != blockAlign) return fail("block align disagrees");
  if (u32(28) != static_cast<qint64>(h.sampleRate) * blockAlign) return fail("byte rate disagrees");
  if (blockAlign == 0 || h.dataBytes % blockAlign != 0) return fail("data is not whole frames");
  return h;
}

// `soxi -<flag> path` (r rate, c channels, s samples, b bits), or nullopt without sox.
inline std::optional<QString> soxi(const QString& flag, const QString& path) {
  const QString tool = QStandardPaths::findExecutable("soxi");
  if (tool.isEmpty()) return std::nullopt;
  QProcess p;
  p.start(tool, {"-" + flag, path});
  if (!p.waitForFinished(10000) || p.exitCode() != 0) return QString("failed");
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace velk::testing
