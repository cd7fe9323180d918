#include "HostFixture.h"
#include "ModuleLoader.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString kModule = QStringLiteral(NORVA_MODULE_PATH);

TEST(ModuleLibrary, ExportsExactlyItsThreeEntryPoints) {
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), kModule});
    ASSERT_TRUE(nm.waitForFinished(30000));
    QStringList functions;
    for (const QString& line :
         QString::fromUtf8(nm.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 3 &&
            (parts.at(1) == QLatin1String("T") || parts.at(1) == QLatin1String("W") ||
             parts.at(1) == QLatin1String("i")))
            functions.append(parts.at(2));
    }
    functions.sort();
    EXPECT_EQ(functions, (QStringList{QStringLiteral("DBSync"), QStringLiteral("LibExit"),
                                      QStringLiteral("ex_local_entrega")}));
}

TEST(ModuleLibrary, ErrorsReachTheHostAsThePublicType) {
    HostFixture host;
    ModuleLoader loader(kModule);
    loader.load();
    try {
        loader.dbSync(std::uintptr_t(0xdead));
        FAIL() << "a foreign handle was accepted";
    } catch (const norva::ModuleError& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("desconhecido")), -1)
            << e.what();
    }
    loader.unload();
}

TEST(ModuleLibrary, LoadSyncExitUnloadTwiceKeepsTheHostConnection) {
    HostFixture host;
    for (int round = 0; round < 2; ++round) {
        ModuleLoader loader(kModule);
        loader.load();
        host.db->writeSessionRows(2, 1);
        loader.dbSync(host.db->handle());
        EXPECT_EQ(
            host.scalar(QStringLiteral("SELECT COUNT(*) FROM \"NORVA.NORVA_SESSION\"")).toInt(), 0);
        loader.unload();
        EXPECT_TRUE(host.db->connection().isOpen());
        EXPECT_EQ(host.scalar(QStringLiteral("SELECT COUNT(*) FROM \"NORVA_FIS.EMPRESA\"")).toInt(),
                  2);
    }
}

} // namespace
