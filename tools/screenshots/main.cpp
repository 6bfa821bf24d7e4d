// Saves a PNG of every page of the program's window into the folder given as the one argument:
// the same window, built with the program's own settings, shown page by page.

#include "build_time_config.h"
#include "shell/app_shell.h"
#include "ui/common/fonts.h"
#include "ui/common/toolkit_notes.h"
#include "ui/common/translations.h"
#include "ui/main_window.h"
#include "ui/web/web_engine_module.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Set up as the program is.
    helvord::ui::quietToolkitNotes();
    helvord::ui::useChineseLocale();
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: helvord-screenshots DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    app.setFont(helvord::ui::defaultFont());
    helvord::ui::installToolkitTranslations(app);

    helvord::ui::EngineWebViewModule webViews(helvord::ui::EngineWebViewModule::programModulePaths());
    helvord::ui::WindowServices services;
    services.config = helvord::buildTimeConfig(QCoreApplication::applicationDirPath().toStdString());
    services.webViews = &webViews;
    helvord::ui::MainWindow window(services);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    window.start();
    QTest::qWait(300);

    const char* const names[] = {"00-pick-board", "01-statistics", "02-analysis", "03-live-draw",
                                 "04-memo",       "05-records",    "06-attributes", "07-settings",
                                 "08-help",       "09-update",     "10-order-report"};
    for (int page = 0; page < helvord::shell::kPageCount; ++page) {
        bool viaButton = false;
        for (int b = 1; b <= helvord::shell::kNavButtonCount; ++b) {
            if (helvord::shell::pageOfNavButton(b) == page) {
                window.shell().showPage(b);
                viaButton = true;
            }
        }
        if (!viaButton) {
            window.setCurrentPage(page);
        }
        QTest::qWait(250);
        // Pages with web views: the views are made after the first paint and load on their own.
        const auto children = window.pages()->currentWidget()->findChildren<QWidget*>();
        for (QWidget* child : children) {
            if (child->inherits("QWebEngineView") && child->isVisible() && !child->property("url").toUrl().isEmpty()) {
                QTest::qWait(3000);
                break;
            }
        }
        const QString file = out.filePath(QString::fromLatin1(names[page]) + QStringLiteral(".png"));
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
    }

    // The records page's 添加开奖 dialog with a pasted text checked line by line.
    for (int b = 1; b <= helvord::shell::kNavButtonCount; ++b) {
        if (helvord::shell::pageOfNavButton(b) == 5) {
            window.shell().showPage(b);
        }
    }
    if (auto* add = window.findChild<QPushButton*>(QStringLiteral("G按钮_添加开奖"))) {
        add->click();
        QTest::qWait(250);
        auto* dialog = window.findChild<QDialog*>(QStringLiteral("G窗口_添加开奖"));
        auto* tabs = dialog ? dialog->findChild<QTabWidget*>(QStringLiteral("G选项卡_添加方式")) : nullptr;
        auto* text = dialog ? dialog->findChild<QPlainTextEdit*>(QStringLiteral("G编辑框_开奖文本")) : nullptr;
        if (tabs && text) {
            tabs->setCurrentIndex(1);
            text->setPlainText(QStringLiteral("2026/086 2026-08-08 01 03 07 31 32 49 + 47\n"
                                              "2026/087 2026-08-11 05 12 19 23 38 41 + 09\n"
                                              "２０２６０８８期：02,04,06,08,10,12 特14\n"
                                              "2026/089 2026-08-15 05 12 19 23 38 55 + 09\n"));
            QTest::qWait(250);
            const QString file = out.filePath(QStringLiteral("11-add-draws.png"));
            if (!dialog->grab().save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
            std::printf("%s\n", qPrintable(file));
            dialog->close();
        }
    }

    // The windows over the history the records page loaded: the pairs (its simulated figure
    // included), and the omission and trend windows looking at the six flat numbers.
    struct HistoryWindow {
        const char* button;
        const char* window;
        const char* scopeBox; // a scope to choose, or nullptr
        const char* file;
    };
    const HistoryWindow windows[] = {
        {"G按钮_连码", "G窗口_连码", nullptr, "12-pairs.png"},
        {"G按钮_遗漏分析", "G窗口_遗漏分析", "G组合框_遗漏号码范围", "13-omission-flat.png"},
        {"G按钮_走势图", "G窗口_走势图", "G组合框_走势号码范围", "14-trend-flat.png"},
    };
    for (const HistoryWindow& shot : windows) {
        auto* button = window.findChild<QPushButton*>(QString::fromUtf8(shot.button));
        if (!button) {
            continue;
        }
        button->click();
        QTest::qWait(500);
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != QString::fromUtf8(shot.window) || !top->isVisible()) {
                continue;
            }
            if (shot.scopeBox) {
                if (auto* scope = top->findChild<QComboBox*>(QString::fromUtf8(shot.scopeBox))) {
                    scope->setCurrentIndex(1);
                }
            }
            QTest::qWait(2000);
            const QString file = out.filePath(QString::fromUtf8(shot.file));
            if (!top->grab().save(file)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
            std::printf("%s\n", qPrintable(file));
            top->close();
        }
    }
    return 0;
}
