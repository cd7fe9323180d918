/*
 * Fetches the three prohibitions in one single-row query and turns each column into a flag. The
 * flags are copied out while the query is still open, since it goes away with the function.
 */
#include "framework/UserRights.h"

#include "platform/dataset/Query.h"

#include <QVariant>

namespace norva::framework {

namespace {

// The conversion also takes text, so 1, 1.0 and "1" count, while 0, 1.5 and "S" do not.
bool readsOne(const QVariant& v) {
    bool ok = false;
    const double d = v.toDouble(&ok);
    return !v.isNull() && ok && d == 1.0;
}

} // namespace

UserRights UserRights::read(QObject* owner) {
    platform::db::Query rights(owner);
    rights.setDatabaseName(QStringLiteral("Data_Base"));
    rights.setSql({QStringLiteral("SELECT NVL(norva.pkg_norva.get_NO_INSERT,0) NO_INSERT, "
                                  "NVL(norva.pkg_norva.get_NO_UPDATE,0) NO_UPDATE, "
                                  "NVL(norva.pkg_norva.get_NO_DELETE,0) NO_DELETE from DUAL")});
    rights.open();
    UserRights r;
    r.noInsert = readsOne(rights.fieldByName(QStringLiteral("NO_INSERT")).value());
    r.noUpdate = readsOne(rights.fieldByName(QStringLiteral("NO_UPDATE")).value());
    r.noDelete = readsOne(rights.fieldByName(QStringLiteral("NO_DELETE")).value());
    return r;
}

} // namespace norva::framework
