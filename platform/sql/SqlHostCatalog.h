#pragma once

#include <QString>
#include <QStringView>

namespace norva::platform::db {

// What the translator knows of the host ERP's schemas: which first names are schemas, which
// schema objects are packages and which are stand-alone routines. Names are upper case.
class SqlHostCatalog {
public:
    static bool isHostSchema(QStringView name);
    static bool isPackage(QStringView schema, QStringView name);
    static bool isRoutine(QStringView schema, QStringView name);
    // The schema of a host package named without its schema, or an empty string.
    static QString packageSchema(QStringView package);
};

} // namespace norva::platform::db
