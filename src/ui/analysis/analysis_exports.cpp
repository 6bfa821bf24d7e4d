#include "ui/analysis/analysis_exports.h"

#include "analysis/omission.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace helvord::ui {

namespace {

// The extension a file-type filter names ("CSV 表格 (*.csv)": "csv"); empty when it names none.
QString filterSuffix(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    return pattern.match(filter).captured(1);
}

QString askSavePath(const SavePathChooser& choose, const QString& caption, const QString& suggestedName,
                    const QString& filter)
{
    return completedSavePath(choose(caption, suggestedName, filter), filter);
}

} // namespace

SavePathChooser saveDialogChooser(QWidget* parent)
{
    return [parent](const QString& caption, const QString& suggestedName, const QString& filter) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QFileDialog dialog(parent, caption, QDir(folder).filePath(suggestedName), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(filterSuffix(filter));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return SaveChoice{};
        }
        return SaveChoice{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter()};
    };
}

QString completedSavePath(const SaveChoice& choice, const QString& offeredFilter)
{
    if (choice.path.isEmpty()) {
        return {};
    }
    const QString suffix = filterSuffix(choice.filter.isEmpty() ? offeredFilter : choice.filter);
    if (suffix.isEmpty() || !QFileInfo(choice.path).suffix().isEmpty()) {
        return choice.path;
    }
    return choice.path + (choice.path.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + suffix;
}

QString windowChoiceText(int choice)
{
    if (choice == analysis::kSinceFortyNine) {
        return QStringLiteral("2002-07-04 起");
    }
    return choice == 0 ? QStringLiteral("全部") : QStringLiteral("最近 %1 期").arg(choice);
}

QString windowChoiceFileText(int choice)
{
    return windowChoiceText(choice).remove(QLatin1Char(' '));
}

QPushButton* namedButton(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void showExportStatus(QLabel* status, const QString& lead, const QString& detail, Qt::TextElideMode elide,
                      bool failure)
{
    status->setStyleSheet(failure ? QStringLiteral("color: #c00000;") : QStringLiteral("color: #1f7a3a;"));
    const QFontMetrics metrics(status->font());
    const int room = std::max(0, status->contentsRect().width() - metrics.horizontalAdvance(lead));
    status->setText(lead + metrics.elidedText(detail, elide, room));
    status->setToolTip(lead + detail);
}

bool exportCsv(const SavePathChooser& choose, QLabel* status, const QString& caption,
               const QString& suggestedName, const std::string& csv)
{
    const QString path = askSavePath(choose, caption, suggestedName, QStringLiteral("CSV 表格 (*.csv)"));
    if (path.isEmpty()) {
        return false;
    }
    QSaveFile file(path);
    const QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + QByteArray::fromStdString(csv);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        showExportStatus(status, QStringLiteral("表格导出失败："), file.errorString(), Qt::ElideRight, true);
        return false;
    }
    showExportStatus(status, QStringLiteral("表格已导出到 "), QDir::toNativeSeparators(path), Qt::ElideMiddle,
                     false);
    return true;
}

bool exportPng(const SavePathChooser& choose, QLabel* status, const QString& caption,
               const QString& suggestedName, QWidget* picture)
{
    const QString path = askSavePath(choose, caption, suggestedName, QStringLiteral("PNG 图片 (*.png)"));
    if (path.isEmpty()) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !picture->grab().save(&file, "PNG") || !file.commit()) {
        showExportStatus(status, QStringLiteral("图表导出失败："), file.errorString(), Qt::ElideRight, true);
        return false;
    }
    showExportStatus(status, QStringLiteral("图表已导出到 "), QDir::toNativeSeparators(path), Qt::ElideMiddle,
                     false);
    return true;
}

} // namespace helvord::ui
