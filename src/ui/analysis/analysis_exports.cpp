#include "ui/analysis/analysis_exports.h"

#include "analysis/omission.h"
#include "platform/local_files.h"
#include "ui/common/qt_text.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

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

// Writes the bytes in place of the file at path in one step, saying in the status line whether it
// did: the file's path when written, else the file's name and why, in the program's words.
bool writeExport(QLabel* status, const QString& failed, const QString& done, const QString& path,
                 const QByteArray& bytes)
{
    const std::optional<platform::WriteFailure> failure =
        platform::writeFileAtomically(path.toUtf8().toStdString(), bytes.toStdString());
    if (failure) {
        showExportStatus(status, failed, writeFailureText(path, *failure), Qt::ElideMiddle, true);
        return false;
    }
    showExportStatus(status, done, QDir::toNativeSeparators(path), Qt::ElideMiddle, false);
    return true;
}

} // namespace

QString writeFailureText(const QString& path, const platform::WriteFailure& failure)
{
    using Reason = platform::WriteFailure::Reason;
    QString reason;
    switch (failure.reason) {
    case Reason::NoPermission:
        reason = QStringLiteral("没有写入权限");
        break;
    case Reason::DiskFull:
        reason = QStringLiteral("磁盘已满");
        break;
    case Reason::FileInUse:
        reason = QStringLiteral("文件被占用");
        break;
    case Reason::PathMissing:
        reason = QStringLiteral("路径不存在");
        break;
    case Reason::IsFolder:
        reason = QStringLiteral("已有同名的文件夹");
        break;
    case Reason::Other:
        reason = QStringLiteral("未知原因，错误码 %1").arg(failure.code);
        break;
    }
    const QString name = QFileInfo(path).fileName();
    return QStringLiteral("无法写入文件：%1（%2）")
        .arg(name.isEmpty() ? QDir::toNativeSeparators(path) : name, reason);
}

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

QComboBox* drawScopeBox(const QString& objectName, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    for (const analysis::DrawScope scope : analysis::kDrawScopes) {
        box->addItem(fromGbk(analysis::drawScopeName(scope)), static_cast<int>(scope));
    }
    box->setItemData(0, QStringLiteral("只看特码"), Qt::ToolTipRole);
    box->setItemData(1, QStringLiteral("只看六个平码：有一个属于某类即算该类出现（平特规则）"),
                     Qt::ToolTipRole);
    box->setItemData(2, QStringLiteral("看全部七个号码：有一个属于某类即算该类出现（平特规则）"),
                     Qt::ToolTipRole);
    box->setCurrentIndex(0);
    return box;
}

QString drawScopeFileText(analysis::DrawScope scope)
{
    return scope == analysis::DrawScope::Special ? QString()
                                                 : QLatin1Char('_') + fromGbk(analysis::drawScopeName(scope));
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
    return writeExport(status, QStringLiteral("表格导出失败："), QStringLiteral("表格已导出到 "), path,
                       QByteArrayLiteral("\xEF\xBB\xBF") + QByteArray::fromStdString(csv));
}

bool exportPng(const SavePathChooser& choose, QLabel* status, const QString& caption,
               const QString& suggestedName, const std::function<QImage()>& picture)
{
    const QString path = askSavePath(choose, caption, suggestedName, QStringLiteral("PNG 图片 (*.png)"));
    if (path.isEmpty()) {
        return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    const QImage image = picture();
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        showExportStatus(status, QStringLiteral("图表导出失败："),
                         QStringLiteral("无法生成图片，未写入文件：%1").arg(QFileInfo(path).fileName()),
                         Qt::ElideMiddle, true);
        return false;
    }
    return writeExport(status, QStringLiteral("图表导出失败："), QStringLiteral("图表已导出到 "), path, png);
}

} // namespace helvord::ui
