#pragma once

#include <Qt>

namespace platform::ui {

// The hourglass (or another shape) over every window of the process for as long as the object
// lives: the default cursor comes back when the scope ends, also when an exception leaves it.
class ScreenCursor {
public:
    explicit ScreenCursor(Qt::CursorShape shape = Qt::WaitCursor);
    ~ScreenCursor();
    ScreenCursor(const ScreenCursor&) = delete;
    ScreenCursor& operator=(const ScreenCursor&) = delete;
};

} // namespace platform::ui
