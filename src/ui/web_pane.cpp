#include "ui/web_pane.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace helvord::ui {

namespace {
constexpr int kTransferTimeoutMs = 8000;
constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;
} // namespace

WebPane::WebPane(QWidget* parent) : QTextBrowser(parent)
{
    setOpenExternalLinks(true);
    setFrameShape(QFrame::StyledPanel);
}

WebPane::~WebPane()
{
    if (pending_ && pending_->isRunning()) {
        pending_->abort();
    }
}

void WebPane::navigate(const QString& address)
{
    address_ = address;
    if (pending_ && pending_->isRunning()) {
        pending_->abort();
    }
    pending_ = nullptr;
    clear();
    if (address.isEmpty()) {
        return;
    }
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        setHtml(QStringLiteral("<p style='color:#888'>无法打开此网址。</p>"));
        emit loadFinished(false);
        return;
    }
    if (!network_) {
        network_ = new QNetworkAccessManager(this);
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kTransferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network_->get(request);
    pending_ = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxPageBytes) {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { showReply(reply); });
}

void WebPane::showReply(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != pending_) {
        return; // an earlier navigation, replaced since
    }
    pending_ = nullptr;
    const bool ok = reply->error() == QNetworkReply::NoError;
    if (ok) {
        const QByteArray body = reply->readAll();
        setHtml(QString::fromUtf8(body));
        const QString fragment = QUrl(address_).fragment();
        if (!fragment.isEmpty()) {
            scrollToAnchor(fragment);
        }
    } else {
        setHtml(QStringLiteral("<p style='color:#888'>页面暂时无法打开，请检查网络连接后再试。</p>"));
    }
    emit loadFinished(ok);
}

} // namespace helvord::ui
