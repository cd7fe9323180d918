#include "ReportFont.h"

namespace platform::report {

QFont reportFont(const QString& family, int pixelSize, bool bold) {
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    // Positions are fixed in pixels; hinting would make widths depend on the output device.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace platform::report
