#pragma once
// Notes the first paint of a widget for the window benchmarks: installed as an event filter, it
// sets painted when the widget gets its first paint event after the watch began.

#include <QEvent>
#include <QObject>

namespace helvord::bench {

class PaintWatcher : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace helvord::bench
