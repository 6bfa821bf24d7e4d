#pragma once
// Message boxes as the handlers see them: a text, a caption, a set of buttons and an icon in,
// the button pressed out. The window binds this to real dialogs; tests answer it from a script.

#include <string>

namespace helvord::shell {

// Enter presses the first button (OK, Yes), except in YesNoDefaultNo: a question whose Yes may
// lose data, where Enter answers No.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class Icon { None, Information, Question, Warning, Error };
enum class Answer { Ok, Cancel, Yes, No };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // text and caption are GBK. The boxes have no owner window.
    virtual Answer show(const std::string& text, const std::string& caption, Buttons buttons, Icon icon) = 0;
};

// The window's always-on-top state and the settings box that asks for it.
class TopmostWindow {
public:
    virtual ~TopmostWindow() = default;
    virtual void setAlwaysOnTop(bool on) = 0;
    virtual bool alwaysOnTop() const = 0;
    virtual bool alwaysOnTopWanted() const = 0; // F选择框_窗口置顶 is checked
};

// Shows a message box. While the window is on top, always-on-top is switched off around the box,
// so the box cannot hide behind the window, and switched back on afterwards when the settings ask
// for it; a window that was not on top stays as it was.
Answer askUser(MessageBoxes& boxes, TopmostWindow& window, const std::string& text, const std::string& caption,
               Buttons buttons, Icon icon);

} // namespace helvord::shell
