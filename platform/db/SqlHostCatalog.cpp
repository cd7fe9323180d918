#include "platform/db/SqlHostCatalog.h"

#include <QHash>
#include <QSet>

namespace norva::platform::db {

namespace {

struct Catalog {
    QSet<QString> schemas{QStringLiteral("NORVA"), QStringLiteral("NORVA_FIN"),
                          QStringLiteral("NORVA_FIS"), QStringLiteral("NORVA_MAT")};
    // package → schema
    QHash<QString, QString> packages{
        {QStringLiteral("PKG_NORVA"), QStringLiteral("NORVA")},
        {QStringLiteral("PKG_ERRO"), QStringLiteral("NORVA")},
        {QStringLiteral("PKG_INCONSISTENCIA_CONTABIL"), QStringLiteral("NORVA_FIS")},
    };
    // "SCHEMA.ROUTINE"
    QSet<QString> routines{QStringLiteral("NORVA.SET_NLS_PARAMETERS")};
};

const Catalog& catalog() {
    static const Catalog c;
    return c;
}

} // namespace

bool SqlHostCatalog::isHostSchema(const QString& name) {
    return catalog().schemas.contains(name);
}

bool SqlHostCatalog::isPackage(const QString& schema, const QString& name) {
    const auto it = catalog().packages.constFind(name);
    return it != catalog().packages.cend() && *it == schema;
}

bool SqlHostCatalog::isRoutine(const QString& schema, const QString& name) {
    return catalog().routines.contains(schema + u'.' + name);
}

QString SqlHostCatalog::packageSchema(const QString& package) {
    return catalog().packages.value(package);
}

} // namespace norva::platform::db
