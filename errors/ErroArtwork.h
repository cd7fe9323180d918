#pragma once

#include <QPixmap>
#include <QSize>

namespace norva::errors {

// The error dialog's pictures, drawn at any size so they stay sharp on any screen.
class ErroArtwork {
public:
    // White card with a navy title band reading `title`, a light footer and a thin frame.
    static QPixmap background(QSize size, const QString& title, int footerTop);
    // A red round badge with an exclamation mark.
    static QPixmap icon(QSize size);
};

} // namespace norva::errors
