#pragma once

#include <QString>
#include <QStringView>

namespace norva::platform::db {

// What the translator knows of the host ERP's schemas: which first names are schemas, which
// schema objects are packages and which are stand-alone routines. Names are upper case.
class SqlHostCatalog {
public:
    static bool isHostSchema(const QString& name);
    static bool isPackage(const QString& schema, const QString& name);
    static bool isRoutine(const QString& schema, const QString& name);
    // The schema of a host package named without its schema, or an empty string.
    static QString packageSchema(const QString& package);
};

} // namespace norva::platform::db
