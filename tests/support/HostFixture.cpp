/*
 * Supplies the seeded host template that the fixtures copy, with a fingerprint drawn from the
 * schema scripts and seed files.
 */
#include "tests/support/HostFixture.h"

#include "erp_standin/schema/HostSchema.h"
#include "erp_standin/schema/HostSchemaDdl.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

// Every PostgreSQL script of the schema and the seed files.
QByteArray demoHostFingerprint() {
    QByteArray out;
    for (int v = 1; v <= norva::erp_standin::HostSchema::latestVersion(); ++v)
        out += norva::erp_standin::HostSchemaDdl::postgresql(v);
    QDirIterator seed(QStringLiteral(":/seed"), QDir::Files);
    QStringList files;
    while (seed.hasNext())
        files << seed.next();
    // The directory iterator promises no order; unsorted, the same files could give different
    // fingerprints.
    files.sort();
    for (const QString& f : std::as_const(files)) {
        QFile file(f);
        // The path goes in with the content, so renaming a seed file changes the fingerprint too.
        if (file.open(QIODevice::ReadOnly))
            out += f.toUtf8() + file.readAll();
    }
    return out;
}

} // namespace

const norva::testsupport::DatabaseTemplate& HostFixture::demoHost() {
    static const norva::testsupport::DatabaseTemplate demo(
        QStringLiteral("host"), demoHostFingerprint,
        [](norva::testsupport::TestEngine, const QString& location) {
            HostDatabase seed(location);
            seed.prepare(QString());
        });
    return demo;
}
