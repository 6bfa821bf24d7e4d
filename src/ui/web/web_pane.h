#pragma once
// The place of one web view on a page. The page lays out, shows, hides and stacks the pane; the
// view inside it, which carries the control's name ("B超文本浏览框4"), is made only after the
// window has first been painted, since the browser engine takes long to start. Addresses given
// before that are kept and loaded as soon as the view exists. Without the browser engine the pane
// says that its page opens in the system's browser, with a button that opens its address there.

#include "ui/web/web_view.h"

#include <QUrl>
#include <QWidget>

class QPushButton;

namespace helvord::ui {

class WebPane : public QWidget {
    Q_OBJECT
public:
    // viewName: the control name its view will carry.
    explicit WebPane(const QString& viewName, QWidget* parent = nullptr);
    ~WebPane() override;

    const QString& viewName() const { return viewName_; }

    // Shows an address: http and https as given, an address without a scheme as http, anything
    // else and the empty address as a blank page.
    void navigate(const QString& address);
    // The address the view currently shows, fully encoded; before the view exists, the address
    // it will load. Empty before any navigation.
    QString currentAddress() const;

    // The view, once made (null before, and when the factory could not make one).
    WebView* view() const { return view_; }
    // Makes the view; when the factory has none, shows the note and the button that opens the
    // pane's address with `browser`.
    void createView(WebViewFactory& factory, ExternalBrowser& browser = systemBrowser());

    // The pane of the view named viewName under root, or null.
    static WebPane* find(const QObject* root, const QString& viewName);
    // Makes the views of every pane under window in one step after the window's first paint.
    static void createViewsAfterFirstPaint(QWidget* window, WebViewFactory& factory,
                                           ExternalBrowser& browser = systemBrowser());

private:
    void showSystemBrowserNote(ExternalBrowser& browser);
    void updateOpenButton();

    QString viewName_;
    QUrl pending_;                      // the address to load once the view exists
    WebView* view_ = nullptr;           // its widget is a child of this pane
    QPushButton* openButton_ = nullptr; // without a view: opens the address in the system's browser
};

} // namespace helvord::ui
