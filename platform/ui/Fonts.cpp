#include "platform/ui/Fonts.h"

#include <QStringList>

namespace norva::platform::ui {

QStringList Fonts::families(std::initializer_list<const char*> names) {
    // Qt's font cache outlives the module, which the host may unload: the names must live on the
    // heap, not in the module's constant data.
    QStringList list;
    for (const char* name : names)
        list.append(QString::fromLatin1(name));
    return list;
}

QFont Fonts::msSansSerif() {
    QFont f;
    f.setFamilies(families({"MS Sans Serif", "DejaVu Sans", "Sans Serif"}));
    f.setPixelSize(11);
    return f;
}

} // namespace norva::platform::ui
