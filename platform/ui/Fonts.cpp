#include "platform/ui/Fonts.h"

#include <QStringList>

namespace platform::ui {

QFont Fonts::msSansSerif() {
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"),
                   QStringLiteral("Sans Serif")});
    f.setPixelSize(11);
    return f;
}

} // namespace platform::ui
