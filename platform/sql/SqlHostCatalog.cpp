/*
 * Answers whether upper-case names belong to the host by scanning one constant catalog of schemas,
 * packages and stand-alone routines. The comparisons are case-sensitive, so callers upper-case
 * unquoted names first. Nothing changes the catalog once it is built, so the lookups share it
 * without a lock.
 */
#include "platform/sql/SqlHostCatalog.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace norva::platform::db {

namespace {

// A handful of names, looked up from views of the statement: a scan costs less than hashing.
struct Catalog {
    QStringList schemas{QStringLiteral("NORVA"), QStringLiteral("NORVA_FIN"),
                        QStringLiteral("NORVA_FIS"), QStringLiteral("NORVA_MAT"),
                        QStringLiteral("NORVA_HIST")};
    // package, schema
    QList<std::pair<QString, QString>> packages{
        {QStringLiteral("PKG_NORVA"), QStringLiteral("NORVA")},
        {QStringLiteral("PKG_ERRO"), QStringLiteral("NORVA")},
        {QStringLiteral("PKG_INCONSISTENCIA_CONTABIL"), QStringLiteral("NORVA_FIS")},
        {QStringLiteral("PKG_HISTORICO"), QStringLiteral("NORVA_HIST")},
    };
    // "SCHEMA.ROUTINE"
    QStringList routines{QStringLiteral("NORVA.SET_NLS_PARAMETERS")};
};

const Catalog& catalog() {
    static const Catalog c;
    return c;
}

} // namespace

bool SqlHostCatalog::isHostSchema(QStringView name) {
    for (const QString& schema : catalog().schemas) {
        if (schema == name)
            return true;
    }
    return false;
}

bool SqlHostCatalog::isPackage(QStringView schema, QStringView name) {
    for (const auto& [package, owner] : catalog().packages) {
        // The first entry with this package name decides, so a package name can stand under one
        // schema only: PKG_ERRO asked for with NORVA_FIS gives false.
        if (package == name)
            return owner == schema;
    }
    return false;
}

bool SqlHostCatalog::isRoutine(QStringView schema, QStringView name) {
    // The same as comparing with schema + "." + name, without building it.
    for (const QString& routine : catalog().routines) {
        const QStringView r(routine);
        // The length test comes first because it keeps the position of the dot in range: NORVA and
        // SET_NLS_PARAMETERS need 5 + 1 + 18 = 24 characters.
        if (r.size() == schema.size() + 1 + name.size() && r.startsWith(schema) &&
            r[schema.size()] == u'.' && r.endsWith(name))
            return true;
    }
    return false;
}

QString SqlHostCatalog::packageSchema(QStringView package) {
    for (const auto& [name, schema] : catalog().packages) {
        if (name == package)
            return schema;
    }
    return QString();
}

} // namespace norva::platform::db
