#pragma once
// Writes PCM audio as a WAV file. The data goes to "<path>.part"; finish() fills in the sizes
// of the header and renames it to `path`, so a crash never leaves a half file under the name.
#include <QFile>
#include <QString>
#include <cstdint>

namespace velk {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();  // abandons an unfinished file
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool open(const QString& path, int sampleRate, int channels, int bitsPerSample);
  bool write(const char* data, qint64 size);
  // Completes the header and publishes the file; false when any step failed.
  bool finish();
  // Closes and deletes an unfinished file.
  void abandon();
  bool isOpen() const { return file_.isOpen(); }
  qint64 dataBytes() const { return dataBytes_; }

 private:
  QString path_;
  QFile file_;
  qint64 dataBytes_ = 0;
  bool failed_ = false;
};

}  // namespace velk
