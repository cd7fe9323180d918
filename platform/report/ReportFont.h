#pragma once

#include <QFont>
#include <QString>

namespace norva::platform::report {

// A font sized in pixels at 100 % zoom, the unit of every report position.
QFont reportFont(const QString& family, int pixelSize, bool bold = false);

} // namespace norva::platform::report
