#include "platform/report/ReportFont.h"

namespace norva::platform::report {

QFont reportFont(const QString& family, int pixelSize, bool bold) {
    // A deep copy: Qt's font cache outlives the module, whose constant strings go when the host
    // unloads it.
    QFont f(QString(family.constData(), family.size()));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    // Positions are fixed in pixels; hinting would make widths depend on the output device.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace norva::platform::report
