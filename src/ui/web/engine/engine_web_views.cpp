#include "ui/web/engine/engine_web_views.h"

#include <QQuickWindow>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace helvord::ui {

namespace {

// The program's own page for an address the view cannot show: a title saying what went wrong, the
// address, a sentence on why, and a link that tries the address again. The page takes the address
// as its own, so the view still reports the address it was sent to.
QString programPage(const QString& title, const QString& reason, const QUrl& address)
{
    const QString shown = address.toDisplayString().toHtmlEscaped();
    const QString link = address.toString(QUrl::FullyEncoded).toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                          "<title>%1</title><style>"
                          "body { font-family: sans-serif; margin: 24px; color: #333; background: #fff; }"
                          "h1 { font-size: 20px; } p { font-size: 14px; line-height: 1.6; }"
                          ".address { word-break: break-all; color: #555; }"
                          "</style></head><body><h1>%1</h1>"
                          "<p>网址：<span class=\"address\">%2</span></p>"
                          "<p>%3</p>"
                          "<p><a id=\"retry\" href=\"%4\">重新打开</a></p></body></html>")
        .arg(title.toHtmlEscaped(), shown, reason.toHtmlEscaped(), link);
}

// An address that could not be loaded: no connection, no such host, a refused or broken
// connection.
QString failedLoadPage(const QUrl& address)
{
    return programPage(QStringLiteral("无法打开网页"),
                       QStringLiteral("网络可能没有连通，或者这个网站暂时无法访问。"), address);
}

// A server's error answer that shows nothing: the status in words, with its code.
QString httpErrorPage(int status, const QUrl& address)
{
    QString title;
    switch (status) {
    case 403:
        title = QStringLiteral("禁止访问");
        break;
    case 404:
        title = QStringLiteral("网页不存在");
        break;
    case 408:
        title = QStringLiteral("请求超时");
        break;
    case 500:
        title = QStringLiteral("服务器出错");
        break;
    case 503:
        title = QStringLiteral("服务暂不可用");
        break;
    default:
        title = QStringLiteral("网页出错");
        break;
    }
    return programPage(QStringLiteral("%1 (%2)").arg(title).arg(status),
                       QStringLiteral("网站回应了这个错误，没有给出网页内容。可以稍后重新打开。"), address);
}

// A view of the engine's default profile, which keeps nothing on disk: the program writes files
// in its run directory only.
class EngineWebView : public QWebEngineView, public WebView {
public:
    explicit EngineWebView(QWidget* parent) : QWebEngineView(parent)
    {
        // The engine's own pages are off (see EngineWebViews); a failed load shows the program's.
        // A server's error answer (a status of 400 or more, reported with the HTTP status domain
        // and the status as the error code) is the site's own page and is shown as it comes when it
        // has any text, which says more than ours could; one with no text would leave the view
        // blank, so it gets the program's page with the status in words.
        connect(page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& loading) {
            if (loading.status() != QWebEngineLoadingInfo::LoadFailedStatus) {
                return;
            }
            const QUrl address = loading.url();
            if (loading.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain) {
                setHtml(failedLoadPage(address), address);
                return;
            }
            const int status = loading.errorCode();
            const int answer = ++httpAnswers_;
            page()->toPlainText([this, answer, status, address](const QString& text) {
                // Only while the view still shows that answer: it may have gone on meanwhile.
                if (answer == httpAnswers_ && text.trimmed().isEmpty()) {
                    setHtml(httpErrorPage(status, address), address);
                }
            });
        });
        connect(page(), &QWebEnginePage::loadStarted, this, [this] { ++httpAnswers_; });
    }

    QWidget* widget() override { return this; }
    void load(const QUrl& url) override { QWebEngineView::load(url); }
    QUrl url() const override { return QWebEngineView::url(); }

private:
    // Counts the loads started and the error answers met, so that a late reply about one answer's
    // text is not applied to a page loaded after it.
    int httpAnswers_ = 0;
};

class EngineWebViews : public WebViewFactory {
public:
    EngineWebViews()
    {
        // The views draw their pages into the window like any other widget. Composed as textures
        // on the graphics card instead, the first view would switch the whole window to that
        // composition, which the toolkit does by destroying its native window and making a new
        // one: the window would blink, be placed again, and lose the input sent to it meanwhile.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // The engine's set-up, here once the application exists instead of before it.
        QtWebEngineQuick::initialize();

        QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
        // The pages are asked for in Chinese; the engine's own texts follow the program's locale.
        profile->setHttpAcceptLanguage(QStringLiteral("zh-CN,zh"));
        profile->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    }

    WebView* createWebView(QWidget* parent) override { return new EngineWebView(parent); }
};

} // namespace

} // namespace helvord::ui

helvord::ui::WebViewFactory* helvordEngineWebViews()
{
    static helvord::ui::EngineWebViews views;
    return &views;
}
