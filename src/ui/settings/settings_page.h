#pragma once
// Page 7: the settings page — the software information, the appearance styles and always-on-top,
// the board's arrangement boxes, the record and statistics options, save and restore.

#include "settings/settings_handlers.h"
#include "system/message_boxes.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QCheckBox;
class QComboBox;

namespace helvord::ui {

class StatusFlashLabel;

class SettingsPage : public QWidget, public settings::SettingsSurface {
    Q_OBJECT
public:
    // siteUrl: the maker's web address shown as a link in the software information.
    SettingsPage(settings::SettingsFile& file, shell::TopmostWindow& window, shell::MessageBoxes& boxes,
                 const QString& siteUrl, QWidget* parent = nullptr);

    // The start-up step: reads the settings file and applies it.
    void loadSettings(settings::FolderNotice notice = settings::FolderNotice::NotGiven);

    QCheckBox* box(settings::SettingsBox which) const { return boxes_.at(which); }

    // Steps that other pages carry out: the board's arrangement at start-up (moves A标签10 and the
    // columns) and the column count of the two record grids.
    void setArrangeBoard(std::function<void(bool byZodiac)> step) { arrangeBoardStep_ = std::move(step); }
    void setRecordGridColumnsStep(std::function<void(int columns)> step) { gridColumnsStep_ = std::move(step); }
    // The step that makes a choice of 生肖年份 (nothing: 自动) the year the window shows.
    void setSignYearStep(std::function<void(std::optional<int>)> step) { signYearStep_ = std::move(step); }

    // SettingsSurface
    void processEvents() override;
    bool isChecked(settings::SettingsBox which) const override;
    void setChecked(settings::SettingsBox which, bool checked) override;
    void setAlwaysOnTop(bool on) override;
    void applyStyle(settings::AppearanceStyle style) override;
    void arrangeBoard(bool byZodiac) override;
    void setRecordGridColumns(int columns) override;
    void setLiveDrawAddress(int which, const std::string& address) override;
    void showSettingsStatus(const std::string& text) override;
    void showWarning(const std::string& text) override;
    std::optional<int> signYearChoice() const override;
    void setSignYearChoice(std::optional<int> year) override;
    void applySignYear(std::optional<int> year) override;

private:
    QCheckBox* addBox(settings::SettingsBox which, const QString& caption, QWidget* group);

    settings::SettingsFile& file_;
    shell::TopmostWindow& window_;
    shell::MessageBoxes& messageBoxes_;
    std::map<settings::SettingsBox, QCheckBox*> boxes_;
    StatusFlashLabel* status_ = nullptr;
    std::function<void(bool)> arrangeBoardStep_;
    std::function<void(int)> gridColumnsStep_;
    std::function<void(std::optional<int>)> signYearStep_;
    QComboBox* signYearBox_ = nullptr;
};

} // namespace helvord::ui
