#pragma once
// An embedded web view: navigates to an address and tells which address it shows. Pages are
// fetched asynchronously on the GUI thread and shown as rich text.

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace helvord::ui {

class WebPane : public QTextBrowser {
    Q_OBJECT
public:
    explicit WebPane(QWidget* parent = nullptr);
    ~WebPane() override;

    // Loads the address; an empty address leaves the view blank.
    void navigate(const QString& address);
    QString currentAddress() const { return address_; }

signals:
    void loadFinished(bool ok);

private:
    void showReply(QNetworkReply* reply);

    QNetworkAccessManager* network_ = nullptr;
    QPointer<QNetworkReply> pending_;
    QString address_;
};

} // namespace helvord::ui
