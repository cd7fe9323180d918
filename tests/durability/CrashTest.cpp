// A save the user saw succeed survives the crash of the program that made it.
//
// A helper process loads the module's library and saves delivery locations in a loop through its
// real screens, each one the new default (so each save also takes the default from the previous
// location, in the same transaction), and reports each save once it returned; this test kills it
// with SIGKILL at random moments and then checks the database as the next start of the host
// finds it. What this proves is atomicity and
// integrity across process crashes: a killed process loses nothing that reached the operating
// system's page cache, even with synchronous=OFF, so a SIGKILL cannot show whether a commit
// reached the disk. Durability across a power cut or an operating-system crash rests on
// synchronous=FULL on the host's connection, which the last test checks is in force. On
// PostgreSQL the server outlives the killed client: what is proved there is that a client killed
// in the middle of a save leaves nothing of it committed, and nothing it reported lost.
#include "tests/durability/CrashProtocol.h"
#include "tests/support/EngineDatabase.h"
#include "tests/support/HostFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TempDir.h"

#include "erp_standin/HostDatabase.h"

#include "platform/dataset/Query.h"

#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <thread>

using norva::erp_standin::HostDatabase;

namespace norva::durabilitytest {
namespace {

using namespace std::chrono_literals;

struct Moment {
    const char* name;
    const char* mode; // how the helper saves: see CrashChild.cpp
    int pages;        // size of each saved message, in database pages
    int rounds;       // kills
    int maxDelayMs;   // a kill lands between 0 and this long after the helper is ready
};

// Creates the host database as the host's first start does (with its demo locations). Returns
// the highest key of the demo locations.
qint64 createDatabase(const QString& location) {
    HostDatabase db(location);
    db.prepare(QString());
    platform::db::Query q;
    q.setDatabaseName(db.alias());
    q.setSqlText(
        QStringLiteral("SELECT MAX(SEQUENCIAL_LOCAL_ENTREGA) FROM NORVA_MAT.LOCAL_ENTREGA"));
    q.open();
    return q.eof() ? 0 : qint64(q.fieldValue(0).toDouble());
}

// Where the helper finds the database: a PostgreSQL password goes in libpq's environment, not
// on the helper's command line.
void locate(QProcess& child, const QString& location, QStringList& args) {
    QUrl url(location);
    if (!url.scheme().startsWith(QLatin1String("postgres"))) {
        args.prepend(location);
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), url.password());
    child.setProcessEnvironment(env);
    url.setPassword(QString());
    args.prepend(url.toString());
}

// Starts the helper, waits until its screens are up, kills it after `delay`, and returns the
// keys of the saves it reported (whole lines only: a kill can cut the last one).
QList<qint64> runAndKill(const QString& location, const Moment& m, std::chrono::milliseconds delay,
                         QString* ready) {
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QStringList args{QLatin1String(m.mode), QString::number(m.pages)};
    locate(child, location, args);
    child.start(QStringLiteral(DURABILITY_CRASH_CHILD), args);
    EXPECT_TRUE(child.waitForStarted(30000)) << child.errorString().toStdString();
    QByteArray out;
    while (!out.contains('\n') && child.state() == QProcess::Running)
        if (child.waitForReadyRead(60000))
            out += child.readAllStandardOutput();
    *ready = QString::fromUtf8(out.left(out.indexOf('\n')));
    std::this_thread::sleep_for(delay);
    if (child.state() == QProcess::Running)
        ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(30000);
    out += child.readAllStandardOutput();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit)
        << "the helper ended by itself: " << child.readAllStandardError().toStdString();
    QList<qint64> saved;
    const QList<QByteArray> lines = out.split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i) { // the part after the last '\n' is cut
        const QList<QByteArray> words = lines.at(i).split(' ');
        if (words.size() == 2 && words.at(0) == crash::kSaved)
            saved << words.at(1).toLongLong();
    }
    return saved;
}

// The database as the next start of the host finds it: opens cleanly, passes the integrity
// check, holds every reported save, every location it holds is whole, and exactly one location is
// the default: the last one saved (a save cut between its two statements would leave none, or
// the previous one).
void checkAfterCrash(const QString& location, const Moment& m, qint64 seeded,
                     const QSet<qint64>& reported) {
    HostDatabase db(location);
    ASSERT_NO_THROW(db.prepare(QString()));
    QSqlQuery check(db.connection());
    if (db.connection().driverName() == QLatin1String("QSQLITE")) {
        ASSERT_TRUE(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
    }
    QSet<qint64> stored;
    QList<qint64> defaults;
    platform::db::Query q;
    q.setDatabaseName(db.alias());
    q.setSqlText(QStringLiteral("SELECT SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL, ENDERECO, "
                                "BAIRRO, MENSAGEM, LOCAL_DEFAULT FROM NORVA_MAT.LOCAL_ENTREGA"));
    q.open();
    qint64 last = 0;
    for (; !q.eof(); q.next()) {
        const qint64 key = qint64(q.fieldValue(0).toDouble());
        if (q.fieldValue(5).toInt() == 1)
            defaults << key;
        if (key <= seeded)
            continue;
        stored << key;
        last = std::max(last, key);
        SCOPED_TRACE(key);
        EXPECT_EQ(q.fieldValue(1).toString(), crash::descricao(key));
        EXPECT_EQ(q.fieldValue(2).toString(), crash::endereco(key));
        EXPECT_EQ(q.fieldValue(3).toString(), crash::bairro(key));
        EXPECT_EQ(q.fieldValue(4).toString(), crash::mensagem(key, m.pages));
    }
    ASSERT_EQ(defaults.size(), 1) << "a save was committed in part";
    if (last > 0) {
        EXPECT_EQ(defaults.constFirst(), last) << "the last save is not the default";
    }
    for (qint64 key : reported)
        EXPECT_TRUE(stored.contains(key)) << "reported save " << key << " is gone";
}

class CrashTest : public ::testing::TestWithParam<testsupport::TestEngine> {};
INSTANTIATE_TEST_SUITE_P(Engines, CrashTest, ::testing::ValuesIn(testsupport::testEngines()),
                         testsupport::engineName);

TEST_P(CrashTest, EverySaveReportedBeforeAKillIsWholeInTheDatabaseTheNextStartOpens) {
    NORVA_REQUIRE_ENGINE(GetParam());
    const bool sqlite = GetParam() == testsupport::TestEngine::SQLite;
    const Moment moments[] = {
        // Short pauses after each save: kills land between saves as often as inside them.
        {"between saves", "entre", 1, 8, 400},
        // Saves of many pages back to back: kills land inside Grava, mostly mid-transaction.
        {"during a save", "durante", 16, 8, 3000},
        // A checkpoint after every commit and a truncating one between saves: kills land while
        // the log is copied into the database file.
        {"during a checkpoint", "checkpoint", 16, 8, 1500},
    };
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    for (const Moment& m : moments) {
        if (!sqlite && QLatin1String(m.mode) == QLatin1String("checkpoint"))
            continue; // the server's checkpoints are not the client's to provoke
        SCOPED_TRACE(m.name);
        testsupport::EngineDatabase database(GetParam(), &HostFixture::demoHost());
        const QString file = database.location();
        const qint64 seeded = createDatabase(file);
        QSet<qint64> reported;
        for (int round = 0; round < m.rounds; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            const auto delay =
                std::chrono::milliseconds(std::uniform_int_distribution<>(0, m.maxDelayMs)(random));
            QString ready;
            for (qint64 key : runAndKill(file, m, delay, &ready))
                reported << key;
            EXPECT_TRUE(ready.startsWith(QLatin1String(crash::kReady))) << ready.toStdString();
            checkAfterCrash(file, m, seeded, reported);
            if (HasFailure())
                return;
        }
        EXPECT_FALSE(reported.isEmpty()) << "no save completed before any kill";
    }
}

// Power-cut durability is not something a kill can show: it rests on the host's connection
// committing with synchronous=FULL in WAL mode. The helper reports what its host connection,
// the one its saves go through, has in force.
TEST(CrashTestOnSqlite, TheHostConnectionCommitsDurablyInWalMode) {
    testsupport::TempDir dir;
    const QString file = dir.file(QStringLiteral("host.db"));
    createDatabase(file);
    QString ready;
    runAndKill(file, {"settings", "entre", 1, 1, 0}, 0ms, &ready);
    // PRAGMA synchronous reads 2 for FULL.
    EXPECT_EQ(ready, QStringLiteral("%1 2 wal").arg(QLatin1String(crash::kReady)));
}

} // namespace
} // namespace norva::durabilitytest
