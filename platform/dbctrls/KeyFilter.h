#pragma once

class QKeyEvent;

namespace norva::platform::dbctrls {

// Which keys would change the text of an edit control.
class KeyFilter {
public:
    static bool changesText(const QKeyEvent* event);
};

} // namespace norva::platform::dbctrls
