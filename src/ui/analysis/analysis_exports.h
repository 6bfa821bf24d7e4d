#pragma once
// What the omission and trend windows share: their range texts, the save dialog behind a seam that
// tests replace, and the CSV and PNG exports that report their outcome in the window's status line.

#include "analysis/omission.h"

#include <QString>
#include <Qt>

#include <functional>
#include <string>

class QComboBox;
class QImage;
class QLabel;
class QPushButton;
class QWidget;

namespace helvord::platform {
struct WriteFailure;
}

namespace helvord::ui {

// The answer of a save dialog: the path typed or picked and the file-type filter chosen.
struct SaveChoice {
    QString path; // empty: the export is cancelled
    QString filter;
};
// Where an export goes: asked of the player with a save dialog unless a test supplies the answer.
using SavePathChooser =
    std::function<SaveChoice(const QString& caption, const QString& suggestedName, const QString& filter)>;

// The save dialog of the player's documents folder, which adds the filter's extension itself so that
// it asks before replacing "name.csv" too.
SavePathChooser saveDialogChooser(QWidget* parent);

// The path to write for a choice: a name typed without an extension gets the chosen filter's (the
// offered one when the dialog names none); a name with any extension is kept as typed. Empty when
// the export was cancelled.
QString completedSavePath(const SaveChoice& choice, const QString& offeredFilter);

// A window of draws as the range boxes offer it ("最近 30 期", "全部", "2002-07-04 起") and as it goes
// into a file name ("最近30期", "全部", "2002-07-04起"): a number of newest draws, 0 for all,
// analysis::kSinceFortyNine for the draws from 2002-07-04 on.
QString windowChoiceText(int choice);
QString windowChoiceFileText(int choice);

// The box of the numbers a window looks at: 特码 (selected), 正码, 七码, each with its
// analysis::DrawScope as int data and a tooltip saying its hit rule.
QComboBox* drawScopeBox(const QString& objectName, QWidget* parent);
// How a scope goes into a file name: "" for 特码, "_正码", "_七码".
QString drawScopeFileText(analysis::DrawScope scope);

// A push button with its objectName and a pointing-hand cursor.
QPushButton* namedButton(const QString& objectName, const QString& caption, QWidget* parent);

// Shows "lead" and "detail" in the status line, green or red on failure; the detail is elided to
// fit (a long path in the middle) and the whole text is the tooltip.
void showExportStatus(QLabel* status, const QString& lead, const QString& detail, Qt::TextElideMode elide,
                      bool failure);

// Why an export could not be written, naming the file (not its folder) and the reason in the
// program's words: "无法写入文件：走势图_全部.csv（路径不存在）"; a reason the program has no words
// for gives the system's code.
QString writeFailureText(const QString& path, const platform::WriteFailure& failure);

// Asks where to save, then writes UTF-8 CSV text with a byte-order mark (so that spreadsheet
// programs read it as UTF-8) or a picture, made once the path is known, as PNG, replacing the file
// only once it is whole; says the outcome in the status line. False when cancelled or not written.
bool exportCsv(const SavePathChooser& choose, QLabel* status, const QString& caption,
               const QString& suggestedName, const std::string& csv);
bool exportPng(const SavePathChooser& choose, QLabel* status, const QString& caption,
               const QString& suggestedName, const std::function<QImage()>& picture);

} // namespace helvord::ui
