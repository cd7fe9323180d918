#pragma once

#include <QColor>
#include <QFont>

namespace platform::ui {

// The fonts and colours the screens share.
class Fonts {
public:
    // "MS Sans Serif" at 11 px, falling back to the desktop's sans-serif faces.
    static QFont msSansSerif();
    static QColor navy() { return QColor(0, 0, 128); }
    static QColor buttonFace() { return QColor(240, 240, 240); }
};

} // namespace platform::ui
