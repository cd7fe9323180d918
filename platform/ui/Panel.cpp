/*
 * Paints a frameless rectangle through its palette.
 */
#include "platform/ui/Panel.h"

namespace norva::platform::ui {

Panel::Panel(const QString& name, QWidget* parent, const QColor& color)
    : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    setColor(color);
}

void Panel::setColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
    // Without this, Qt would not fill a child widget with the Window colour.
    setAutoFillBackground(true);
}

} // namespace norva::platform::ui
