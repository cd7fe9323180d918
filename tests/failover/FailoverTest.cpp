// A primary with a synchronous standby loses no save the screen reported as done. A helper
// process saves delivery locations through the real screens in a loop (FailoverChild.cpp); this
// test kills the primary with SIGKILL at random moments and promotes the standby; after each
// round every save the helper reported is on the new primary, whole, and the helper goes on
// saving without being restarted (its connection string names both servers and asks libpq for
// the one that takes writes). The helper creates the host schema on the new cluster.
#include "tests/failover/ScriptedServers.h"
#include "tests/support/EngineDatabase.h"

#include "platform/engines/ConnectionFactory.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>

namespace {

using norva::failovertest::ScriptedServers;

// The helper's report, read as it comes.
class Helper {
public:
    explicit Helper(const QString& connection) {
        // The password goes in libpq's environment, not on a command line.
        QStringList words = connection.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (auto it = words.begin(); it != words.end();) {
            if (it->startsWith(QLatin1String("password="))) {
                env.insert(QStringLiteral("PGPASSWORD"), it->mid(9));
                it = words.erase(it);
            } else {
                ++it;
            }
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(FAILOVER_CHILD), {words.join(QLatin1Char(' '))});
        m_process.waitForStarted(30000);
    }
    ~Helper() {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_process.processId()), SIGKILL);
            m_process.waitForFinished(30000);
        }
    }

    // Reads until `enough` says so or `ms` pass; false on a timeout or when the helper ended.
    bool readUntil(const std::function<bool()>& enough, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (!enough()) {
            if (m_process.state() != QProcess::Running || clock.elapsed() > ms)
                return false;
            m_process.waitForReadyRead(200);
            m_pending += m_process.readAllStandardOutput();
            qsizetype end;
            while ((end = m_pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(m_pending.left(end));
                m_pending.remove(0, end + 1);
                if (line == QLatin1String("PRONTO"))
                    ready = true;
                else if (line.startsWith(QLatin1String("GRAVADO ")))
                    saved << line.mid(8);
                else if (line.startsWith(QLatin1String("FALHOU ")))
                    failures << line.mid(7);
            }
        }
        return true;
    }

    bool ready = false;
    QStringList saved;
    QStringList failures;

private:
    QProcess m_process;
    QByteArray m_pending;
};

// On the primary now: every reported save is there once and whole, and the single default that
// each save moves is there exactly once.
void checkPrimary(const QString& connection, const QStringList& reported) {
    const QString name = QStringLiteral("failover.check");
    {
        QSqlDatabase db = norva::platform::db::ConnectionFactory::addDatabase(connection, name);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT descricao_local, endereco FROM "
                                          "norva_mat.local_entrega WHERE descricao_local LIKE "
                                          "'Failover %'")));
        QHash<QString, int> stored;
        QHash<QString, QString> address;
        while (q.next()) {
            ++stored[q.value(0).toString()];
            address[q.value(0).toString()] = q.value(1).toString();
        }
        for (const QString& save : reported) {
            SCOPED_TRACE(save.toStdString());
            EXPECT_EQ(stored.value(save), 1) << "a save reported as done is not there once";
            EXPECT_EQ(address.value(save),
                      QStringLiteral("Rua ") + save.section(QLatin1Char(' '), 1))
                << "a save is there in part";
        }
        ASSERT_TRUE(q.exec(QStringLiteral(
            "SELECT count(*) FROM norva_mat.local_entrega WHERE local_default = 1")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1) << "a change of the default was saved in part";
    }
    QSqlDatabase::removeDatabase(name);
}

TEST(Failover, PostgreSQL_EveryReportedSaveSurvivesThePrimaryKilledAndTheStandbyPromoted) {
    ScriptedServers servers("pg_standby_cluster.sh");
    const QString connection = servers.start();
    if (connection.isEmpty()) {
        if (norva::testsupport::underCi())
            FAIL() << servers.error().toStdString();
        GTEST_SKIP() << servers.error().toStdString();
    }
    Helper helper(connection);
    ASSERT_TRUE(helper.readUntil([&] { return helper.ready; }, 120000))
        << "the helper did not start";

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, 400);
    const int rounds = 3;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE(round);
        const qsizetype before = helper.saved.size();
        ASSERT_TRUE(helper.readUntil([&] { return helper.saved.size() >= before + 3; }, 120000))
            << "the helper is not saving";
        QThread::msleep(moment(random));
        ASSERT_TRUE(servers.ok(QStringLiteral("kill-primary"))) << servers.error().toStdString();
        ASSERT_TRUE(servers.ok(QStringLiteral("promote"))) << servers.error().toStdString();
        // Saves reported before the kill was read were made before it; keep reading until the
        // helper, not restarted, saved again on the new primary.
        helper.readUntil([] { return false; }, 100);
        const qsizetype atKill = helper.saved.size();
        ASSERT_TRUE(helper.readUntil([&] { return helper.saved.size() >= atKill + 2; }, 120000))
            << "the helper did not go on saving after the failover; its last failures: "
            << helper.failures.mid(helper.failures.size() - 3).join(QLatin1Char('|')).toStdString();
        checkPrimary(connection, helper.saved);
        std::printf("round %d: %lld saves reported, %lld failed attempts\n", round,
                    qlonglong(helper.saved.size()), qlonglong(helper.failures.size()));
        if (round < rounds) {
            ASSERT_TRUE(servers.ok(QStringLiteral("rejoin"))) << servers.error().toStdString();
        }
    }
}

} // namespace
