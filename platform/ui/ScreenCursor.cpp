/*
 * Pushes an override cursor on construction and pops it on destruction, so nested objects unwind
 * in order.
 */
#include "platform/ui/ScreenCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::ui {

ScreenCursor::ScreenCursor(Qt::CursorShape shape) {
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

ScreenCursor::~ScreenCursor() {
    QGuiApplication::restoreOverrideCursor();
}

} // namespace platform::ui
