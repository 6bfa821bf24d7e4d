#pragma once
// A web view as the window uses it, the maker of such views, and the system's browser that shows a
// page when there is no view. The program's views come from the
// browser engine (the helvord_web library, linked by the program alone); widget tests that are not
// about web pages make lighter ones, so they run without the engine.

#include <QUrl>

class QWidget;

namespace helvord::ui {

// Implementations are the widget itself, so the view lives as long as its widget.
class WebView {
public:
    virtual ~WebView() = default;
    // The widget that shows the page; its owner is the parent it was made with.
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    // The address the view shows (the one last loaded, or where the page went since).
    virtual QUrl url() const = 0;
};

class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;
    // A view showing nothing yet, whose widget is a child of parent; null when there is no browser
    // engine (a build without it, or its module missing or failing to load).
    virtual WebView* createWebView(QWidget* parent) = 0;
};

// Where a place without a view sends its address: the system's default browser.
class ExternalBrowser {
public:
    virtual ~ExternalBrowser() = default;
    virtual void open(const QUrl& url) = 0;
};

// The system's default browser, through QDesktopServices::openUrl.
ExternalBrowser& systemBrowser();

} // namespace helvord::ui
