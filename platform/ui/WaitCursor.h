#pragma once

namespace norva::platform::ui {

// The SQL-wait cursor while an object of this class lives: the default cursor comes back however
// the step it guards ends, also by an exception.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace norva::platform::ui
