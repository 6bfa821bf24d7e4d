// Helvord: starts the window in the folder that holds the executable and runs the event loop.

#include "build_time_config.h"
#include "ui/common/fonts.h"
#include "ui/common/toolkit_notes.h"
#include "ui/common/translations.h"
#include "ui/main_window.h"
#include "ui/web/web_engine_module.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    helvord::ui::quietToolkitNotes();
    helvord::ui::useChineseLocale();
    QApplication app(argc, argv);
    app.setFont(helvord::ui::defaultFont());
    // Every window and message box of the program shows its icon.
    QApplication::setWindowIcon(helvord::ui::programIcon());
    // Standard buttons, dialogs and the web views speak Chinese like the rest of the window.
    helvord::ui::installToolkitTranslations(app);

    helvord::ui::EngineWebViewModule webViews(helvord::ui::EngineWebViewModule::programModulePaths());
    helvord::ui::WindowServices services;
    services.webViews = &webViews;
    services.config = helvord::buildTimeConfig(QCoreApplication::applicationDirPath().toStdString());

    auto* window = new helvord::ui::MainWindow(services);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // The created event: the start-up sequence runs once the window is on screen.
    QTimer::singleShot(0, window, [window] { window->start(); });
    return app.exec();
}
