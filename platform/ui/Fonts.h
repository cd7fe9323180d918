#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <initializer_list>

namespace norva::platform::ui {

// The fonts and colours the screens share.
class Fonts {
public:
    // "MS Sans Serif" at 11 px, falling back to the desktop's sans-serif faces.
    static QFont msSansSerif();
    // Family names safe to hand to Qt's process-wide font cache.
    static QStringList families(std::initializer_list<const char*> names);
    static QColor navy() { return QColor(0, 0, 128); }
    static QColor buttonFace() { return QColor(240, 240, 240); }
};

} // namespace norva::platform::ui
