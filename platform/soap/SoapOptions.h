#pragma once

#include <QString>
#include <QStringView>

namespace norva::platform::soap {

// The bracketed option lists of the registries: [Name="value", Other="value"].
class SoapOptions {
public:
    // The value of one setting, or a null string when the list does not name it.
    static QString value(QStringView options, QStringView setting);
};

} // namespace norva::platform::soap
