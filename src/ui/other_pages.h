#pragma once
// The pages that the pick board does not fill: each holds the controls that exist so far.

#include <QString>

class QWidget;

namespace helvord::ui {

// A page that shows its title until its controls are built.
QWidget* makeTitledPage(const QString& title);
QWidget* makeStatisticsPage();
QWidget* makeAnalysisPage();
QWidget* makeLiveDrawPage();
QWidget* makeMemoPage();
QWidget* makeSettingsPage();
QWidget* makeHelpPage(const QString& site);
QWidget* makeUpdatePage();
QWidget* makeOrderReportPage(const QString& serverBase);

} // namespace helvord::ui
