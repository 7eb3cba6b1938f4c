// The network module's exported function (network_entry_points.h; network_exports.map keeps it
// the only one): an HTTP GET with Qt Network, waiting in a local event loop so that the window
// messages keep flowing while the command waits for the answer.
#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <cstring>

#include "network_entry_points.h"

extern "C" __attribute__((visibility("default"))) int kavrel_network_http_fetch(const char* address, int seconds,
                                                                                 char* buffer, size_t capacity,
                                                                                 size_t* length, int* status) {
  if (length) *length = 0;
  if (status) *status = 0;
  if (!address || !buffer || !length || !status || seconds <= 0) return app_dialogs::NETWORK_FETCH_FAILED;
  const qint64 largest = static_cast<qint64>(capacity);
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(QString::fromUtf8(address)));
  request.setTransferTimeout(seconds * 1000);
  // The document is read where it is: a redirection elsewhere is not followed.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  QNetworkReply* reply = manager.get(request);
  QByteArray body;
  bool too_large = false;
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    body += reply->read(largest + 1 - body.size());
    if (body.size() > largest) {
      too_large = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  if (!too_large && reply->bytesAvailable() > 0) body += reply->read(largest + 1 - body.size());
  *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QNetworkReply::NetworkError error = reply->error();
  delete reply;
  if (too_large || body.size() > largest) return app_dialogs::NETWORK_FETCH_TOO_LARGE;
  if (error != QNetworkReply::NoError || *status < 200 || *status >= 300) return app_dialogs::NETWORK_FETCH_FAILED;
  std::memcpy(buffer, body.constData(), static_cast<size_t>(body.size()));
  *length = static_cast<size_t>(body.size());
  return app_dialogs::NETWORK_FETCH_DONE;
}
