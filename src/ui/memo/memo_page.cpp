#include "ui/memo/memo_page.h"

#include "platform/system_clock.h"
#include "text/gbk.h"
#include "ui/common/fonts.h"
#include "ui/common/qt_text.h"
#include "ui/common/status_flash_label.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace helvord::ui {

using namespace helvord::literals;

namespace {

// A byte that is no GBK character stands in the box as one of these private-use characters.
constexpr char16_t kRawByteBase = 0xF700;

bool isRawByte(QChar c)
{
    return c.unicode() >= kRawByteBase + 0x80 && c.unicode() <= kRawByteBase + 0xFF;
}

QString utf8ToQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

bool hasReplacement(const std::string& utf8)
{
    return utf8.find("\xEF\xBF\xBD") != std::string::npos;
}

// One line whose bytes include some that are no GBK character: character by character, and a
// lead byte that does not start a character stands alone, so the byte after it is read afresh.
void appendLineByCharacter(QString& out, std::string_view line)
{
    for (std::size_t pos = 0; pos < line.size();) {
        const auto byte = static_cast<unsigned char>(line[pos]);
        if (byte < 0x80) {
            out += QChar(byte);
            ++pos;
            continue;
        }
        if (text::charLength(line, pos) == 2) {
            const std::string utf8 = text::toUtf8(line.substr(pos, 2));
            if (!hasReplacement(utf8)) {
                out += utf8ToQString(utf8);
                pos += 2;
                continue;
            }
        }
        out += QChar(static_cast<char16_t>(kRawByteBase + byte));
        ++pos;
    }
}

// The memo's colour value 0x00BBGGRR.
QColor colourOf(std::uint32_t colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// The memo's status line: a place of its own, two lines of its font high, kept while it is
// hidden and whatever its text, so that the file list below never moves when it shows.
class StatusLineLabel : public QLabel {
public:
    explicit StatusLineLabel(QWidget* parent) : QLabel(parent)
    {
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        policy.setRetainSizeWhenHidden(true);
        setSizePolicy(policy);
    }

    QSize sizeHint() const override { return {0, twoLines()}; }
    QSize minimumSizeHint() const override { return {0, twoLines()}; }
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return twoLines(); }

private:
    int twoLines() const
    {
        const int text = fontMetrics().boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, QStringLiteral("中\n中")).height();
        return text + contentsMargins().top() + contentsMargins().bottom();
    }
};

} // namespace

QString memoTextToBox(std::string_view gbk)
{
    const std::string utf8 = text::toUtf8(gbk);
    if (!hasReplacement(utf8)) {
        return utf8ToQString(utf8);
    }
    QString out;
    out.reserve(static_cast<qsizetype>(gbk.size()));
    // Line by line, so that only lines with stray bytes take the slow road. A line feed is never
    // part of a two-byte character.
    for (std::size_t start = 0; start <= gbk.size();) {
        std::size_t end = gbk.find('\n', start);
        end = end == std::string_view::npos ? gbk.size() : end + 1;
        const std::string_view line = gbk.substr(start, end - start);
        const std::string lineUtf8 = text::toUtf8(line);
        if (hasReplacement(lineUtf8)) {
            appendLineByCharacter(out, line);
        } else {
            out += utf8ToQString(lineUtf8);
        }
        if (end == gbk.size()) {
            break;
        }
        start = end;
    }
    return out;
}

std::string memoTextFromBox(const QString& boxText)
{
    std::string out;
    qsizetype segmentStart = 0;
    const auto flush = [&](qsizetype end) {
        if (end > segmentStart) {
            out += toGbk(boxText.mid(segmentStart, end - segmentStart));
        }
    };
    for (qsizetype i = 0; i < boxText.size(); ++i) {
        if (isRawByte(boxText[i])) {
            flush(i);
            out += static_cast<char>(boxText[i].unicode() - kRawByteBase);
            segmentStart = i + 1;
        }
    }
    flush(boxText.size());
    // The box keeps one line feed per line break; the file has CR LF. A line feed byte is never
    // part of a two-byte character, so the bytes can be replaced directly.
    std::string withCrLf;
    withCrLf.reserve(out.size() + out.size() / 16);
    for (char c : out) {
        if (c == '\n') {
            withCrLf += '\r';
        }
        withCrLf += c;
    }
    return withCrLf;
}

// The font dialog D通用对话框: face, size and styles, and a colour of the sixteen basic colours.
// It keeps its last choice for the next opening.
class MemoFontDialog : public QDialog {
public:
    explicit MemoFontDialog(QWidget* parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("D通用对话框"));
        setWindowTitle(QStringLiteral("字体"));
        auto* layout = new QVBoxLayout(this);
        fonts_ = new QFontDialog(this);
        fonts_->setObjectName(QStringLiteral("D通用对话框_字体"));
        fonts_->setWindowFlags(Qt::Widget);
        fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        fonts_->setCurrentFont(cjkFont(Face::Song, 9));
        layout->addWidget(fonts_);

        auto* colourRow = new QHBoxLayout;
        colourRow->addWidget(new QLabel(QStringLiteral("颜色："), this));
        colours_ = new QComboBox(this);
        colours_->setObjectName(QStringLiteral("D通用对话框_颜色"));
        // The basic colours as colour values 0x00BBGGRR.
        const std::pair<const char*, std::uint32_t> basic[] = {
            {"黑色", 0x000000}, {"褐红色", 0x000080}, {"绿色", 0x008000}, {"橄榄色", 0x008080},
            {"深蓝色", 0x800000}, {"紫色", 0x800080}, {"深青色", 0x808000}, {"灰色", 0x808080},
            {"银色", 0xC0C0C0}, {"红色", 0x0000FF}, {"酸橙色", 0x00FF00}, {"黄色", 0x00FFFF},
            {"蓝色", 0xFF0000}, {"紫红色", 0xFF00FF}, {"水绿色", 0xFFFF00}, {"白色", 0xFFFFFF},
        };
        for (const auto& [colourName, value] : basic) {
            QPixmap swatch(14, 14);
            swatch.fill(colourOf(value));
            colours_->addItem(QIcon(swatch), QString::fromUtf8(colourName), QVariant::fromValue(quint32(value)));
        }
        colourRow->addWidget(colours_);
        colourRow->addStretch(1);
        layout->addLayout(colourRow);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }

    // A cancelled dialog opens the next time with the last confirmed choice.
    int exec() override
    {
        const QFont font = fonts_->currentFont();
        const int colour = colours_->currentIndex();
        const int result = QDialog::exec();
        if (result != QDialog::Accepted) {
            fonts_->setCurrentFont(font);
            colours_->setCurrentIndex(colour);
        }
        return result;
    }

    memo::FontChoice choice() const
    {
        const QFont font = fonts_->currentFont();
        memo::FontChoice choice;
        choice.font.bold = font.bold();
        choice.font.italic = font.italic();
        choice.font.strikeOut = font.strikeOut();
        choice.font.underline = font.underline();
        choice.font.face = toGbk(font.family());
        const int size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
        choice.font.size = size > 0 ? size : 9;
        choice.colour = colours_->currentData().value<quint32>();
        return choice;
    }

private:
    QFontDialog* fonts_;
    QComboBox* colours_;
};

MemoPage::MemoPage(shell::FileSystem& files, settings::SettingsFile& settings, shell::ShellSurface& shell,
                   shell::MessageBoxes& boxes, std::string runDirectory, const shell::Clock* clock, QWidget* parent)
    : QWidget(parent), files_(files), shell_(shell)
{
    if (!clock) {
        ownClock_ = std::make_unique<platform::SystemClock>();
        clock = ownClock_.get();
    }
    store_ = std::make_unique<memo::MemoStore>(files, settings, *clock, *this, std::move(runDirectory));
    tools_ = std::make_unique<memo::MemoTools>(*store_, files, settings, *clock, *this, boxes, shell);

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    path_ = new QLineEdit(this);
    path_->setObjectName(QStringLiteral("D编辑框_路径"));
    path_->setReadOnly(true);
    // Beside the path while the memo shows another file: the save still writes the memo file.
    saveNote_ = new QLabel(this);
    saveNote_->setObjectName(QStringLiteral("D标签_保存位置"));
    saveNote_->setStyleSheet(QStringLiteral("color: #b00000;"));
    saveNote_->hide();
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(saveNote_);
    left->addLayout(pathRow);
    editor_ = new QPlainTextEdit(this);
    editor_->setObjectName(QStringLiteral("D编辑框"));
    designedFont_ = cjkFont(Face::Song, 11);
    editor_->setFont(designedFont_);
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(editor_, 1);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    const auto addButton = [this, right](const char* objectName, const char* caption) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromUtf8(objectName));
        right->addWidget(button);
        return button;
    };
    save_ = addButton("D按钮_保存", "保存");
    QPushButton* font = addButton("D按钮_设置字体", "设置字体");
    QPushButton* stamp = addButton("D按钮_插入日期时间", "插入日期时间");
    autoBackup_ = new QCheckBox(QStringLiteral("自动备份"), this);
    autoBackup_->setObjectName(QStringLiteral("D选择框_自动备份"));
    right->addWidget(autoBackup_);
    auto* statusLabel = new StatusLineLabel(this);
    statusLabel->setObjectName(QStringLiteral("D标签_备忘录提示"));
    statusLabel->setWordWrap(true);
    statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("D时钟3"));
    status_ = new StatusFlashLabel(statusLabel, timer, this);
    right->addWidget(statusLabel);
    fileList_ = new QListWidget(this);
    fileList_->setObjectName(QStringLiteral("D文件框"));
    fileList_->setSelectionMode(QAbstractItemView::SingleSelection);
    fileList_->installEventFilter(this);
    right->addWidget(fileList_, 1);
    auto* rightPanel = new QWidget(this);
    rightPanel->setLayout(right);
    rightPanel->setFixedWidth(220);
    right->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rightPanel);

    fontDialog_ = new MemoFontDialog(this);
    buildContextMenu();

    connect(save_, &QPushButton::clicked, this, [this] { store_->saveMemo(); });
    connect(font, &QPushButton::clicked, this, [this] { tools_->chooseFont(); });
    connect(stamp, &QPushButton::clicked, this, [this] { tools_->insertDateTime(); });
    connect(autoBackup_, &QCheckBox::clicked, this, [this] { store_->autoBackupClicked(); });
    connect(fileList_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = fileList_->selectedItems();
        if (selected.isEmpty()) {
            return;
        }
        const QByteArray chosen = selected.front()->data(Qt::UserRole).toByteArray();
        if (tools_->fileSelected()) {
            selectedFile_ = chosen;
        } else {
            selectFileItem(selectedFile_);
        }
    });
    connect(editor_, &QPlainTextEdit::customContextMenuRequested, this, [this](const QPoint& pos) {
        contextMenu_->popup(editor_->viewport()->mapToGlobal(pos) + QPoint(3, 3));
    });
}

MemoPage::~MemoPage()
{
    // The children outlive this part of the page while they are deleted; nothing they signal then
    // may reach the handlers above.
    fileList_->disconnect(this);
    editor_->disconnect(this);
    fileList_->removeEventFilter(this);
}

void MemoPage::buildContextMenu()
{
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("右键菜单"));
    const auto add = [this](const char* caption, auto handler) {
        QAction* action = contextMenu_->addAction(QString::fromUtf8(caption));
        connect(action, &QAction::triggered, this, handler);
    };
    add("★将所选号码在挑码面版上显示★", [this] {
        if (showOnBoard_) {
            QString selected = editor_->textCursor().selectedText();
            selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
            showOnBoard_(memoTextFromBox(selected));
        }
    });
    contextMenu_->addSeparator();
    add("撤消(&Z)", [this] { editor_->undo(); });
    contextMenu_->addSeparator();
    add("剪切(&X)", [this] { editor_->cut(); });
    add("复制(&C)", [this] { editor_->copy(); });
    add("粘贴(&V)", [this] { editor_->paste(); });
    add("删除(&D)", [this] {
        QTextCursor cursor = editor_->textCursor();
        cursor.removeSelectedText();
        editor_->setTextCursor(cursor);
    });
    contextMenu_->addSeparator();
    add("全选(&A)", [this] { editor_->selectAll(); });
}

bool MemoPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fileList_ && event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && !key->isAutoRepeat()) {
            tools_->deleteSelectedFile();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MemoPage::processEvents()
{
    QApplication::processEvents();
}

std::string MemoPage::memoText() const
{
    return memoTextFromBox(editor_->toPlainText());
}

void MemoPage::replaceMemoText(const std::string& text)
{
    // Replacing the document also clears its undo history and modification flag.
    editor_->setPlainText(memoTextToBox(text));
    editor_->moveCursor(QTextCursor::End);
}

void MemoPage::appendToMemo(const std::string& text)
{
    editor_->moveCursor(QTextCursor::End);
    if (!text.empty()) {
        // The program's own appends are not recorded for undo. The undo history of the edits
        // before the append no longer fits the text, so it is dropped with it.
        QTextDocument* document = editor_->document();
        document->setUndoRedoEnabled(false);
        QTextCursor cursor = editor_->textCursor();
        cursor.insertText(memoTextToBox(text));
        editor_->setTextCursor(cursor);
        document->setUndoRedoEnabled(true);
        document->setModified(true);
    }
    editor_->ensureCursorVisible();
}

void MemoPage::setMemoFont(const memo::MemoFont& record)
{
    // An empty face or a size of 0 (a fresh installation) keeps the box's own face or size.
    QFont font = designedFont_;
    if (record.face == "宋体"_gbk) {
        font = cjkFont(Face::Song, designedFont_.pointSize());
    } else if (record.face == "黑体"_gbk) {
        font = cjkFont(Face::Hei, designedFont_.pointSize());
    } else if (!record.face.empty()) {
        font.setFamilies({fromGbk(record.face)});
    }
    if (record.size > 0) {
        font.setPointSize(std::min(record.size, 400));
    }
    font.setBold(record.bold);
    font.setItalic(record.italic);
    font.setStrikeOut(record.strikeOut);
    font.setUnderline(record.underline);
    editor_->setFont(font);
}

bool MemoPage::memoModified() const
{
    return editor_->document()->isModified();
}

void MemoPage::setMemoTextColour(std::uint32_t colour)
{
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Text, colourOf(colour));
    editor_->setPalette(palette);
}

bool MemoPage::autoBackupChecked() const
{
    return autoBackup_->isChecked();
}

void MemoPage::setAutoBackupChecked(bool checked)
{
    autoBackup_->setChecked(checked);
}

void MemoPage::showMemoStatus(const std::string& text)
{
    status_->show(text);
}

void MemoPage::setCurrentPage(int page)
{
    shell_.setCurrentPage(page);
}

void MemoPage::setNavButtonChecked(int button, bool checked)
{
    shell_.setNavButtonChecked(button, checked);
}

void MemoPage::setPathText(const std::string& path)
{
    path_->setText(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())));
}

void MemoPage::setSaveTargetNote(const std::string& note)
{
    const QString text = fromGbk(note);
    saveNote_->setText(text);
    saveNote_->setVisible(!text.isEmpty());
    save_->setToolTip(text);
}

void MemoPage::setFileListDirectory(const std::string& directory)
{
    listDirectory_ = directory;
    fillFileList();
    selectedFile_.clear();
    selectFileItem(selectedFile_);
}

void MemoPage::refreshFileList()
{
    // Before the page's first visit the list shows nothing yet.
    if (listDirectory_.empty()) {
        return;
    }
    // The selected file stays selected while it is there; when it is gone, none is (the view
    // would otherwise move the selection to the next file, which the memo does not show).
    const QList<QListWidgetItem*> selected = fileList_->selectedItems();
    const QByteArray name =
        selected.isEmpty() ? QByteArray() : selected.front()->data(Qt::UserRole).toByteArray();
    fillFileList();
    selectFileItem(name);
}

void MemoPage::fillFileList()
{
    // Refilling the list is no choice of the user: no file is opened by it.
    const QSignalBlocker blocker(fileList_);
    std::vector<QByteArray> names;
    for (const std::string& fileName : files_.list(listDirectory_, ".txt")) {
        // The name's own bytes, for a name that is not valid UTF-8.
        names.emplace_back(fileName.data(), static_cast<qsizetype>(fileName.size()));
    }
    const auto nameAt = [this](int row) { return fileList_->item(row)->data(Qt::UserRole).toByteArray(); };
    int row = 0;
    for (const QByteArray& fileName : names) {
        // Items of files that are gone, up to this name, go; the names come sorted.
        while (row < fileList_->count() &&
               std::find(names.begin(), names.end(), nameAt(row)) == names.end()) {
            delete fileList_->takeItem(row);
        }
        if (row < fileList_->count() && nameAt(row) == fileName) {
            ++row;
            continue;
        }
        auto* item = new QListWidgetItem(QString::fromUtf8(fileName));
        item->setData(Qt::UserRole, fileName);
        fileList_->insertItem(row++, item);
    }
    while (fileList_->count() > row) {
        delete fileList_->takeItem(row);
    }
}

void MemoPage::selectFileItem(const QByteArray& name)
{
    const QSignalBlocker blocker(fileList_);
    for (int row = 0; row < fileList_->count(); ++row) {
        if (!name.isEmpty() && fileList_->item(row)->data(Qt::UserRole).toByteArray() == name) {
            fileList_->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
    fileList_->selectionModel()->clear();
}

std::string MemoPage::selectedFileName() const
{
    const QList<QListWidgetItem*> selected = fileList_->selectedItems();
    if (selected.isEmpty()) {
        return {};
    }
    const QByteArray bytes = selected.front()->data(Qt::UserRole).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::optional<memo::FontChoice> MemoPage::chooseFont()
{
    if (fontDialog_->exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return fontDialog_->choice();
}

} // namespace helvord::ui
