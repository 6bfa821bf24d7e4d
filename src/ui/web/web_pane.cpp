#include "ui/web/web_pane.h"

#include "shell/web_address.h"
#include "ui/web/web_view.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace helvord::ui {

namespace {

// Waits for the window's first paint, then makes the web views in a step of their own, so that
// the window is on screen before the browser engine starts.
class FirstPaintViewMaker : public QObject {
public:
    FirstPaintViewMaker(QWidget* window, WebViewFactory& factory, ExternalBrowser& browser)
        : QObject(window), window_(window), factory_(factory), browser_(browser)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint) {
            window_->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                // The painted window goes to the screen first: making the first view loads the
                // engine, which holds this thread for a while.
                QGuiApplication::sync();
                for (WebPane* pane : window_->findChildren<WebPane*>()) {
                    pane->createView(factory_, browser_);
                }
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget* window_;
    WebViewFactory& factory_;
    ExternalBrowser& browser_;
};

class DesktopBrowser : public ExternalBrowser {
public:
    void open(const QUrl& url) override
    {
        if (!QDesktopServices::openUrl(url)) {
            qWarning("web views: the system's browser did not open %s", qPrintable(url.toString()));
        }
    }
};

// Only web addresses go to the system's browser; the blank page has nothing to show there.
bool opensInBrowser(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

ExternalBrowser& systemBrowser()
{
    static DesktopBrowser browser;
    return browser;
}

WebPane::WebPane(const QString& viewName, QWidget* parent) : QWidget(parent), viewName_(viewName)
{
    // Blank, as an empty page is, until the view covers it.
    setAutoFillBackground(true);
    QPalette blank = palette();
    blank.setColor(QPalette::Window, Qt::white);
    setPalette(blank);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebPane::~WebPane() = default;

void WebPane::navigate(const QString& address)
{
    const std::string target = shell::webViewAddress(address.toUtf8().toStdString());
    QUrl url(QString::fromUtf8(target.data(), static_cast<qsizetype>(target.size())), QUrl::TolerantMode);
    if (!url.isValid()) {
        url = QUrl(
            QString::fromLatin1(shell::kBlankPage.data(), static_cast<qsizetype>(shell::kBlankPage.size())));
    }
    if (view_) {
        view_->load(url);
    } else {
        pending_ = url;
        updateOpenButton();
    }
}

QString WebPane::currentAddress() const
{
    return (view_ ? view_->url() : pending_).toString(QUrl::FullyEncoded);
}

void WebPane::createView(WebViewFactory& factory, ExternalBrowser& browser)
{
    if (view_ || openButton_) {
        return;
    }
    view_ = factory.createWebView(this);
    if (!view_) {
        showSystemBrowserNote(browser);
        return;
    }
    QWidget* widget = view_->widget();
    widget->setObjectName(viewName_);
    layout()->addWidget(widget);
    if (!pending_.isEmpty()) {
        view_->load(pending_);
        pending_.clear();
    }
}

void WebPane::showSystemBrowserNote(ExternalBrowser& browser)
{
    auto* note = new QLabel(QStringLiteral("此处的网页在系统浏览器中打开。"), this);
    note->setObjectName(QStringLiteral("G标签_系统浏览器"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #5a6372;"));
    openButton_ = new QPushButton(QStringLiteral("在浏览器中打开"), this);
    openButton_->setObjectName(QStringLiteral("G按钮_系统浏览器"));
    connect(openButton_, &QPushButton::clicked, this, [this, &browser] {
        if (opensInBrowser(pending_)) {
            browser.open(pending_);
        }
    });
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->addStretch(1);
    box->addWidget(note);
    box->addSpacing(6);
    box->addWidget(openButton_, 0, Qt::AlignHCenter);
    box->addStretch(1);
    updateOpenButton();
}

void WebPane::updateOpenButton()
{
    if (openButton_) {
        openButton_->setEnabled(opensInBrowser(pending_));
        openButton_->setToolTip(pending_.toString());
    }
}

WebPane* WebPane::find(const QObject* root, const QString& viewName)
{
    for (WebPane* pane : root->findChildren<WebPane*>()) {
        if (pane->viewName() == viewName) {
            return pane;
        }
    }
    return nullptr;
}

void WebPane::createViewsAfterFirstPaint(QWidget* window, WebViewFactory& factory, ExternalBrowser& browser)
{
    new FirstPaintViewMaker(window, factory, browser);
}

} // namespace helvord::ui
