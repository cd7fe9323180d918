#pragma once

#include "platform/dataset/EditMask.h"

#include <QString>

namespace norva::framework {

// One column of an exported list, as the grid shows it: the field it reads, its title, its width
// on the screen and the edit mask its text is shown through.
struct ExportColumn {
    QString fieldName;
    QString title;
    int width = 64; // screen pixels
    platform::db::EditMask mask;
};

} // namespace norva::framework
