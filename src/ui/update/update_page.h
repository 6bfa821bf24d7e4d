#pragma once
// Page 9: the online update — the group Z分组框_自动更新 with the two version labels, the release
// notes, the download and cancel buttons, the progress bar and its label, and the timer Z时钟1.
// The page binds the update's window operations and runs its transfers in the background,
// handing their results to the GUI thread in the order they happened.

#include "shell/app_config.h"
#include "system/connection.h"
#include "system/file_system.h"
#include "system/message_boxes.h"
#include "update/update_service.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace helvord::ui {

class UpdatePage : public QWidget, public update::UpdateSurface {
    Q_OBJECT
public:
    // The window steps the update takes outside its page.
    struct WindowSteps {
        std::function<void()> processEvents;
        std::function<void()> stopCheckTimer;          // AA时钟
        std::function<void(int page)> setCurrentPage;
        std::function<void(bool enabled)> setNavButtonsEnabled; // the ten buttons, and the hold on the page
        std::function<bool()> closeWindow;             // the normal close, close question included
    };

    // process: a null one is this process (the executable from the system; its end quits the
    // event loop). config.updatePublicKey is the key the download's signature must be made with.
    // boxes and window: the box that tells of an installation that did not start the new program.
    UpdatePage(const shell::AppConfig& config, shell::ConnectionTest& connection, shell::FileSystem& files,
               update::ProcessControl* process, const update::TransferLimits& limits, shell::MessageBoxes& boxes,
               shell::TopmostWindow& window, QWidget* parent = nullptr);
    ~UpdatePage() override;

    void setWindowSteps(WindowSteps steps) { steps_ = std::move(steps); }
    update::UpdateService& service() { return *service_; }

    // UpdateSurface
    void processEvents() override;
    void stopCheckTimer() override;
    void setCurrentPage(int page) override;
    void setNavButtonsEnabled(bool enabled) override;
    void setLatestVersionText(const std::string& text) override;
    void setCurrentVersionText(const std::string& text) override;
    void appendNotes(const std::string& gbk) override;
    void setDownloadEnabled(bool enabled) override;
    void setCancelEnabled(bool enabled) override;
    void setProgressVisible(bool visible) override;
    void setProgressPosition(int percent) override;
    int progressPosition() const override;
    void setProgressText(const std::string& text) override;
    void setProgressPeriod(int ms) override;
    void showUpdateMessage(const std::string& gbk) override;
    bool closeWindow() override;

private:
    class Transfers;

    WindowSteps steps_;
    QLabel* latestVersion_ = nullptr;
    QLabel* currentVersion_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QPushButton* download_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressText_ = nullptr;
    QLabel* message_ = nullptr;
    QTimer* progressTimer_ = nullptr;

    std::unique_ptr<update::ProcessControl> ownProcess_;
    std::unique_ptr<update::SignatureVerifier> verifier_;
    std::unique_ptr<Transfers> transfers_;
    std::unique_ptr<update::UpdateService> service_;
};

} // namespace helvord::ui
