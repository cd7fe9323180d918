#pragma once

#include <QString>

namespace norva::framework {

// A line of a spreadsheet that an import refused: where it is, which field, and why.
struct ImportRefusal {
    qint64 line = 0;
    QString field;
    QString reason;
};

} // namespace norva::framework
