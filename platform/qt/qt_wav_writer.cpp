/*
 * Streams PCM samples into a temporary file behind a 44-byte header whose two size fields start as
 * placeholders. open() writes that header, write() appends samples and counts their bytes, and
 * finish() seeks back to fill in the sizes before renaming the file. A short write marks the
 * recording as failed, and finish() then deletes it instead of publishing it.
 */
#include "platform/qt/qt_wav_writer.h"

#include <QByteArray>
#include <QtEndian>
#include <cstdio>

namespace velk {
namespace {

void putU32(QByteArray& out, std::uint32_t v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}
void putU16(QByteArray& out, std::uint16_t v) {
  char b[2];
  qToLittleEndian(v, b);
  out.append(b, 2);
}

// 12 bytes up to "WAVE", 24 for the fmt chunk and 8 for the head of the data chunk.
constexpr qint64 kHeaderBytes = 44;

}  // namespace

WavWriter::~WavWriter() {
  abandon();
}

// An open file marks an unfinished recording. finish() closes it, so the destructor leaves a
// published recording alone.
void WavWriter::abandon() {
  if (!file_.isOpen()) return;
  file_.close();
  file_.remove();
}

bool WavWriter::open(const QString& path, int sampleRate, int channels, int bitsPerSample) {
  if (file_.isOpen() || sampleRate <= 0 || channels <= 0 || bitsPerSample <= 0) return false;
  path_ = path;
  file_.setFileName(path + ".part");
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  dataBytes_ = 0;
  failed_ = false;
  // Bytes per frame: 2 channels of 16 bits give 4.
  const auto blockAlign = static_cast<std::uint16_t>(channels * bitsPerSample / 8);
  QByteArray header;
  header.append("RIFF");
  putU32(header, 36);  // patched by finish()
  header.append("WAVE");
  header.append("fmt ");
  putU32(header, 16);
  putU16(header, 1);  // PCM
  putU16(header, static_cast<std::uint16_t>(channels));
  putU32(header, static_cast<std::uint32_t>(sampleRate));
  putU32(header, static_cast<std::uint32_t>(sampleRate) * blockAlign);
  putU16(header, blockAlign);
  putU16(header, static_cast<std::uint16_t>(bitsPerSample));
  header.append("data");
  putU32(header, 0);  // patched by finish()
  return file_.write(header) == kHeaderBytes;
}

bool WavWriter::write(const char* data, qint64 size) {
  if (!file_.isOpen()) return false;
  if (size <= 0) return true;
  if (file_.write(data, size) != size) {
    failed_ = true;
    return false;
  }
  dataBytes_ += size;
  return true;
}

bool WavWriter::finish() {
  if (!file_.isOpen()) return false;
  QByteArray riff, data;
  // The RIFF size leaves out its own 8 leading bytes, hence 36 of the 44 header bytes plus the
  // samples.
  putU32(riff, static_cast<std::uint32_t>(36 + dataBytes_));
  putU32(data, static_cast<std::uint32_t>(dataBytes_));
  bool ok = !failed_ && file_.seek(4) && file_.write(riff) == 4 && file_.seek(40) &&
            file_.write(data) == 4 && file_.flush();
  file_.close();
  // rename(2) replaces an older recording of the same name in one step.
  if (ok)
    ok = std::rename(QFile::encodeName(path_ + ".part").constData(),
                     QFile::encodeName(path_).constData()) == 0;
  if (!ok) QFile::remove(path_ + ".part");
  return ok;
}

}  // namespace velk
