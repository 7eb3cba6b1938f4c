// The network module's exported functions (network_entry_points.h; network_exports.map keeps them
// the only ones): an HTTP GET with Qt Network, waiting in a local event loop so that the window
// messages keep flowing while the command waits for the answer, and the cancel of that GET.
#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <cstring>

#include "network_entry_points.h"

namespace {

// The GET that is waited for, and whether it was cancelled.
QPointer<QNetworkReply> running_reply;
bool cancel_asked = false;

}  // namespace

extern "C" __attribute__((visibility("default"))) int kavrel_network_http_fetch(const char* address, int seconds,
                                                                                 char* buffer, size_t capacity,
                                                                                 size_t* length, int* status) {
  if (length) *length = 0;
  if (status) *status = 0;
  if (!address || !buffer || !length || !status || seconds <= 0) return app_dialogs::NETWORK_FETCH_FAILED;
  if (seconds > 24 * 3600) seconds = 24 * 3600;
  const qint64 largest = static_cast<qint64>(capacity);
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(QString::fromUtf8(address)));
  // Qt's transfer time-out counts only the time without any byte; a server that sends a byte now
  // and then is held to the whole time by the timer below.
  request.setTransferTimeout(seconds * 1000);
  // The document is read where it is: a redirection elsewhere is not followed.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply* reply = manager.get(request);
  QByteArray body;
  bool too_large = false;
  bool timed_out = false;
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    body += reply->read(largest + 1 - body.size());
    if (body.size() > largest) {
      too_large = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
    timed_out = true;
    reply->abort();
  });
  const QPointer<QNetworkReply> outer = running_reply;
  const bool outer_cancelled = cancel_asked;
  running_reply = reply;
  cancel_asked = false;
  limit.start(seconds * 1000);
  if (!reply->isFinished()) loop.exec();
  limit.stop();
  const bool cancelled = cancel_asked;
  running_reply = outer;
  cancel_asked = outer_cancelled;
  if (!too_large && reply->bytesAvailable() > 0) body += reply->read(largest + 1 - body.size());
  *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QNetworkReply::NetworkError error = reply->error();
  delete reply;
  if (cancelled) return app_dialogs::NETWORK_FETCH_CANCELLED;
  if (timed_out) return app_dialogs::NETWORK_FETCH_TIMED_OUT;
  if (too_large || body.size() > largest) return app_dialogs::NETWORK_FETCH_TOO_LARGE;
  if (error != QNetworkReply::NoError || *status < 200 || *status >= 300) return app_dialogs::NETWORK_FETCH_FAILED;
  std::memcpy(buffer, body.constData(), static_cast<size_t>(body.size()));
  *length = static_cast<size_t>(body.size());
  return app_dialogs::NETWORK_FETCH_DONE;
}

extern "C" __attribute__((visibility("default"))) void kavrel_network_http_cancel() {
  if (!running_reply || running_reply->isFinished()) return;
  cancel_asked = true;
  running_reply->abort();
}
