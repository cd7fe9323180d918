#pragma once

#include <QDateTime>
#include <QString>

namespace norva::data {

// The module's own formatting settings (separate from the host's): every date the module turns
// into text with the defaults uses them.
class FormatSettings {
public:
    // In the classic notation: d, m, y, h, n (minutes), s.
    static QString shortDateFormat();
    static void setShortDateFormat(const QString& format);
    static QString formatDate(const QDate& date);
    static QString formatDateTime(const QDateTime& dt);

    // The classic notation turned into Qt's ("dd/mm/yyyy" -> "dd/MM/yyyy").
    static QString toQtFormat(const QString& classic);
};

} // namespace norva::data
