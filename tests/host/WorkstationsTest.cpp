// Several workstations on one database, each a process of its own with its own session: what
// one session leaves for itself (hand-over rows, accounting inconsistencies) is its alone.
#include "tests/support/HostFixture.h"

#include "erp_standin/schema/HostSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using norva::erp_standin::HostDatabase;

using norva::testsupport::TestEngine;

namespace {

class Workstations : public ::testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override {
        NORVA_REQUIRE_ENGINE(GetParam());
        host = std::make_unique<HostFixture>(GetParam());
    }

    // A workstation started with `args`, once it says it is ready.
    std::unique_ptr<QProcess> start(const QStringList& args) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // In the environment, not on the command line: the address may carry a password.
        env.insert(QStringLiteral("NORVA_WORKSTATION_DB"), host->server->location());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(NORVA_WORKSTATION), args);
        EXPECT_TRUE(p->waitForStarted(30000));
        EXPECT_EQ(line(*p), QStringLiteral("pronto"));
        return p;
    }
    static QString line(QProcess& p) {
        while (!p.canReadLine() && p.state() == QProcess::Running)
            p.waitForReadyRead(60000);
        return QString::fromUtf8(p.readLine()).trimmed();
    }
    // Lets the workstation go on; what it prints then.
    static QString go(QProcess& p) {
        p.write("go\n");
        const QString answer = line(p);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        return answer;
    }

    std::unique_ptr<HostFixture> host;
};

INSTANTIATE_TEST_SUITE_P(Engines, Workstations,
                         ::testing::ValuesIn(norva::testsupport::testEngines()),
                         norva::testsupport::engineName);

// Both write their session rows before either reads: each reads its own, and only its own go.
TEST_P(Workstations, EachDBSyncReadsItsOwnSessionRows) {
    auto first = start({QStringLiteral("sync"), QStringLiteral("2"), QStringLiteral("11")});
    auto second = start({QStringLiteral("sync"), QStringLiteral("3"), QStringLiteral("12")});
    // The host of this process left rows too; the workstations neither see nor take them.
    host->db->writeSessionRows(1, 13);
    const QString a = go(*first);
    const QString b = go(*second);
    EXPECT_TRUE(a.contains(QStringLiteral("LANGUAGE=2|DEFAULT COMPANY=11"))) << a.toStdString();
    EXPECT_TRUE(b.contains(QStringLiteral("LANGUAGE=3|DEFAULT COMPANY=12"))) << b.toStdString();
    EXPECT_EQ(host->scalar(QStringLiteral("select count(*) from norva.norva_session")).toInt(), 8);
}

// The accounting error of one workstation empties its own list, never another's.
TEST_P(Workstations, AccountingErrorLeavesTheOtherWorkstationsInconsistencies) {
    auto other = start({QStringLiteral("inconsistencias"), QStringLiteral("5")});
    ASSERT_TRUE(host->exec(QStringLiteral(
        "insert into norva_fis.inconsistencia_pendente (codigo_empresa, chave) values (1, 1)")));
    ASSERT_TRUE(host->exec(
        QStringLiteral("BEGIN NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;")));
    EXPECT_EQ(
        host->scalar(QStringLiteral("select count(*) from norva_fis.inconsistencia_contabilizacao"))
            .toInt(),
        1);
    // What the error dialog runs once the list is closed.
    ASSERT_TRUE(
        host->exec(QStringLiteral("BEGIN") +
                   QStringLiteral("  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
                   QStringLiteral("  DELETE NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") +
                   QStringLiteral("END;")));
    EXPECT_EQ(
        host->scalar(QStringLiteral("select count(*) from norva_fis.inconsistencia_contabilizacao"))
            .toInt(),
        0);
    EXPECT_EQ(go(*other), QStringLiteral("1"));
}

// The host's rights functions answer "not allowed" for a session without a user and for a user
// without a rights row; the module reads them through NVL(..., 0) and so denies.
TEST_P(Workstations, RightsAreDeniedToAnUnknownUser) {
    const QString rights = QStringLiteral(
        "SELECT NVL(norva.pkg_norva.get_NO_INSERT,0), NVL(norva.pkg_norva.get_NO_UPDATE,0), "
        "NVL(norva.pkg_norva.get_NO_DELETE,0) FROM DUAL");
    EXPECT_EQ(host->rows(rights), QStringLiteral("1:1:1"));
    host->db->setSessionUser(QStringLiteral("ESTRANHO"));
    EXPECT_EQ(host->rows(rights), QStringLiteral("1:1:1"));
    host->db->setUserRights(QStringLiteral("DEMO"), false, true, false);
    host->db->setSessionUser(QStringLiteral("DEMO"));
    EXPECT_EQ(host->rows(rights), QStringLiteral("0:1:0"));
}

// The demo database and a folder made for it are the user's alone; a settings file of another
// user is not read.
TEST(LocalFiles, DemoDatabaseAndFolderAreTheUsersAlone) {
    norva::testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("dados"));
    const QString file = folder + QStringLiteral("/demo.db");
    {
        HostDatabase db(file);
        db.prepare(QString());
    }
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    for (const QString& path : {folder, file, file + QStringLiteral("-wal")}) {
        if (QFileInfo::exists(path)) {
            SCOPED_TRACE(path.toStdString());
            EXPECT_EQ(QFile::permissions(path) & others, QFile::Permissions());
        }
    }
}

TEST(LocalFiles, SettingsFileOfAnotherUserIsRefused) {
    if (::getuid() != 0)
        GTEST_SKIP() << "só o root passa um arquivo a outro usuário";
    norva::testsupport::TempDir dir;
    const QString ini = dir.file(QStringLiteral("local_entrega.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[database]\nrole_password=OUTRO\n");
    f.close();
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(norva::erp_standin::HostSchema::loadRolePasswordFromSettings(ini));
    ASSERT_EQ(::chown(ini.toLocal8Bit().constData(), 65534, 65534), 0);
    EXPECT_FALSE(norva::erp_standin::HostSchema::loadRolePasswordFromSettings(ini));
    norva::erp_standin::HostSchema::setRolePassword(QStringLiteral("NORVA_USER"), QString());
}

} // namespace
