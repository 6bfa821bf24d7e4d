#include "ui/common/escape_close.h"

#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

namespace helvord::ui {

namespace {

// Watches the window itself: a key press reaches the window only after the control with the
// focus and the controls between have left it, so a control that answers Esc keeps it.
class EscapeCloser : public QObject {
public:
    explicit EscapeCloser(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
            window_->close();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

} // namespace

void closeOnEscape(QWidget* window)
{
    if (!window || qobject_cast<QDialog*>(window)) {
        return;
    }
    window->installEventFilter(new EscapeCloser(window));
}

} // namespace helvord::ui
