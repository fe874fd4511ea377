/*
 * Produces a JPEG at a destination path from a queued file, a file dialog or a fixed camera image.
 * Each route ends in the same conversion, whose result is handed to the caller's callback.
 * Callbacks run from the event loop, not inside the call that asked for the picture, so callers
 * see the same order whichever route is taken.
 */
#include "platform/qt/qt_pickers.h"

#include "platform/api/file_writes.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

namespace velk {

bool saveAsJpeg(const QString& sourcePath, const QString& destPath, int quality) {
  QImageReader reader(sourcePath);
  reader.setAutoTransform(true);  // honour the camera's orientation tag
  // The source is fully in memory before the destination is opened, so both paths may name the
  // same file.
  const QImage image = reader.read();
  if (image.isNull()) return false;
  // Writes to a temporary file that replaces the destination only at commit; a failure before that
  // leaves an older photo untouched.
  QSaveFile out(destPath);
  if (!out.open(QIODevice::WriteOnly)) return false;
  // JPEG has no alpha: flatten onto white as a phone's photo would be.
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter painter(&flat);
    painter.drawImage(0, 0, image);
  }
  if (!flat.save(&out, "JPEG", quality)) {
    out.cancelWriting();
    return false;
  }
  if (!out.commit()) return false;
  // Reported only once the commit has succeeded, when the new file is in place.
  noteFileWritten(destPath.toStdString());
  return true;
}

void QtImagePicker::pick(const QString& title, const std::string& destPath,
                         std::function<void(bool)> done) {
  if (!queued_.isEmpty()) {
    // Taken off the queue now, not in the timer, so a second pick made before the loop runs gets
    // the next file.
    const QString file = queued_.takeFirst();
    const QString dest = QString::fromStdString(destPath);
    QTimer::singleShot(0, [done, file, dest]() { done(saveAsJpeg(file, dest)); });
    return;
  }
  if (!host_) {
    QTimer::singleShot(0, [done]() { done(false); });
    return;
  }
  auto* dialog = new QFileDialog(host_, title,
                                 QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                 "Images (*.jpg *.jpeg *.png *.bmp *.gif *.webp)");
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::ExistingFile);
  // Exactly one of the two outcomes reports, whichever comes first.
  auto reported = std::make_shared<bool>(false);
  const QString dest = QString::fromStdString(destPath);
  // This handler copies `done`; the one below moves it away, so the two connections must stay in
  // this order.
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                   [done, reported, dest](const QString& file) {
                     if (*reported) return;
                     *reported = true;
                     done(saveAsJpeg(file, dest));
                   });
  QObject::connect(dialog, &QFileDialog::rejected, dialog, [done = std::move(done), reported]() {
    if (*reported) return;
    *reported = true;
    done(false);
  });
  dialog->open();  // window-modal, and the event loop keeps running
}

void QtCamera::capture(const std::string& destPath, std::function<void(bool ok)> done) {
  // A queued file wins over the fixed image, and the picker is what takes it from the queue.
  if (fixedImage_.empty() || !queued_.isEmpty()) {
    picker_.pick("Take a photo", destPath, std::move(done));
    return;
  }
  // Like a camera, the photo arrives later, on the event loop.
  QTimer::singleShot(0, &context_, [this, destPath, done = std::move(done)] {
    // The timer is tied to context_, a member, so destroying the camera first drops the pending
    // shot and `this` is not used after its end.
    done(saveAsJpeg(QString::fromStdString(fixedImage_), QString::fromStdString(destPath)));
  });
}

}  // namespace velk
