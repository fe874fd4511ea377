#include "platform/qt/qt_http.h"

#include "platform/api/file_writes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace velk {
namespace {

QByteArray bytes(const std::string& s) {
  return {s.data(), static_cast<qsizetype>(s.size())};
}

// Our requests name every header they carry; Qt must not follow redirects to other hosts or
// cache anything on its own.
QNetworkRequest makeRequest(const std::string& url, int timeoutMs) {
  QNetworkRequest request(QUrl(QString::fromStdString(url)));
  request.setTransferTimeout(timeoutMs);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  return request;
}

// The HTTP status, or 0 when no response line ever arrived (a transport failure).
int statusOf(QNetworkReply* reply) {
  const QVariant v = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  return v.isValid() ? v.toInt() : 0;
}

// Errors that mean the transfer broke off, as opposed to the ones Qt derives from a complete
// reply's HTTP status (404, 500 ...), which are replies like any other.
bool isTransportError(QNetworkReply::NetworkError error) {
  if (error == QNetworkReply::NoError) return false;
  if (error < QNetworkReply::ContentAccessDenied) return true;  // network and proxy layers
  return error == QNetworkReply::ContentReSendError ||
         error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

// Whether the whole reply arrived: a status line, no transport error, and no fewer body bytes
// than the Content-Length promised. The length is only comparable when Qt did not decompress
// the body on the way.
bool completed(QNetworkReply* reply, qint64 bodyBytes) {
  if (statusOf(reply) <= 0 || isTransportError(reply->error())) return false;
  const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
  if (!encoding.isEmpty() && encoding != "identity") return true;
  bool known = false;
  const qint64 promised = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
  return !known || bodyBytes >= promised;
}

}  // namespace

QtHttp::QtHttp(QtHttpTimeouts timeouts)
    : timeouts_(timeouts), nam_(std::make_unique<QNetworkAccessManager>()) {
  // Keep Qt from adding its own redirect handling beyond the safe default.
  nam_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QtHttp::~QtHttp() = default;

void QtHttp::post(const std::string& url, const HttpHeaders& headers, const std::string& body,
                  std::function<void(const HttpReply&)> done) {
  QNetworkRequest request = makeRequest(url, timeouts_.postMs);
  for (const auto& [name, value] : headers) request.setRawHeader(bytes(name), bytes(value));
  QNetworkReply* reply = nam_->post(request, bytes(body));
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)]() {
    HttpReply result;
    const QByteArray data = reply->readAll();
    result.transportOk = completed(reply, data.size());
    if (result.transportOk) {
      result.status = statusOf(reply);
      result.body.assign(data.constData(), static_cast<std::size_t>(data.size()));
    }
    reply->deleteLater();
    done(result);
  });
}

void QtHttp::download(const std::string& url, const HttpHeaders& headers,
                      const std::string& destPath, std::function<void(bool ok)> done) {
  QNetworkRequest request = makeRequest(url, timeouts_.downloadMs);
  for (const auto& [name, value] : headers) request.setRawHeader(bytes(name), bytes(value));
  QNetworkReply* reply = nam_->get(request);
  // The body goes to a temporary file beside the destination and replaces it only when the
  // whole transfer succeeded.
  auto file = std::make_shared<QSaveFile>(QString::fromStdString(destPath));
  QDir().mkpath(QFileInfo(file->fileName()).absolutePath());
  const bool opened = file->open(QIODevice::WriteOnly);
  auto received = std::make_shared<qint64>(0);
  auto take = [reply, file, opened, received]() {
    const QByteArray chunk = reply->readAll();
    *received += chunk.size();
    if (opened) file->write(chunk);
  };
  QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
  QObject::connect(reply, &QNetworkReply::finished, reply,
                   [reply, file, opened, received, take, done = std::move(done)]() {
                     take();
                     const int status = statusOf(reply);
                     bool ok = opened && completed(reply, *received) && status < 400 &&
                               reply->error() == QNetworkReply::NoError;
                     if (ok) {
                       ok = file->commit();
                       if (ok) noteFileWritten(file->fileName().toStdString());
                     } else if (opened) {
                       file->cancelWriting();
                       file->commit();  // discards the temporary file, keeps the old one
                     }
                     reply->deleteLater();
                     done(ok);
                   });
}

void QtHttp::upload(const std::string& url, const std::string& filePath, const HttpHeaders& headers,
                    const std::string& contentType, int timeoutMs,
                    std::function<void(UploadPhase, bool error)> progress) {
  auto report = std::make_shared<std::function<void(UploadPhase, bool)>>(std::move(progress));
  QFile file(QString::fromStdString(filePath));
  if (!file.open(QIODevice::ReadOnly)) {
    // Still report both phases, later, as every upload does.
    QTimer::singleShot(0, nam_.get(), [report]() {
      (*report)(UploadPhase::Began, false);
      (*report)(UploadPhase::Ended, true);
    });
    return;
  }
  const QByteArray data = file.readAll();
  QNetworkRequest request = makeRequest(url, timeoutMs > 0 ? timeoutMs : timeouts_.uploadMs);
  for (const auto& [name, value] : headers) request.setRawHeader(bytes(name), bytes(value));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromStdString(contentType));
  QNetworkReply* reply = nam_->post(request, data);
  // Began always comes first, whichever of the posted call and the network events runs first.
  auto began = std::make_shared<bool>(false);
  auto begin = [report, began]() {
    if (*began) return;
    *began = true;
    (*report)(UploadPhase::Began, false);
  };
  QTimer::singleShot(0, reply, begin);
  QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                   [report, begin](qint64 sent, qint64 total) {
                     begin();
                     if (sent > 0 && total > 0) (*report)(UploadPhase::Progress, false);
                   });
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, report, begin]() {
    begin();
    const QByteArray answer = reply->readAll();
    const bool error = !completed(reply, answer.size()) || statusOf(reply) >= 400;
    reply->deleteLater();
    (*report)(UploadPhase::Ended, error);
  });
}

}  // namespace velk
