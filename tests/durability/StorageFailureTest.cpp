// What the user sees when the storage under the database file fails during a save, on the real
// screens of the module's library: the error dialog with a Portuguese message (not the engine's
// English text), the screen still open with what was typed, and nothing half saved; once the
// storage is back, the same save goes through.
#include "tests/support/DeliveryScreens.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedMessages.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>

namespace {

using norva::platform::ui::MessageResult;
using norva::platform::ui::MessageType;
using norva::testsupport::FileSizeLimit;

class StorageFailureOnSqliteFile : public DeliveryScreens {
public:
    // For the cases' steps, which run outside the test's own member functions.
    HostFixture& database() { return *host; }

    // "description|address" of a location, read on a connection of its own ("" when the file is
    // gone).
    QString stored(const QString& key) const {
        const QString file = host->db->location();
        if (!QFile::exists(file))
            return QString();
        const QString name = QStringLiteral("storage-reader");
        QString out;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral("SELECT DESCRICAO_LOCAL || '|' || ENDERECO FROM "
                                          "\"NORVA_MAT.LOCAL_ENTREGA\" WHERE "
                                          "SEQUENCIAL_LOCAL_ENTREGA = %1")
                               .arg(key)) &&
                    q.next())
                    out = q.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return out;
    }

    std::unique_ptr<FileSizeLimit> limit;
};
INSTANTIATE_TEST_SUITE_P(SqliteOnly, StorageFailureOnSqliteFile,
                         ::testing::Values(norva::testsupport::TestEngine::SQLite),
                         norva::testsupport::engineName);

TEST_P(StorageFailureOnSqliteFile, ASaveOnFailingStorageShowsAPortugueseMessageAndKeepsTheRow) {
    struct Case {
        const char* storage;
        std::function<void(StorageFailureOnSqliteFile&)> fail; // after typing, before "Grava"
        QStringList messages; // what the dialog shows contains one of these
        std::function<void(StorageFailureOnSqliteFile&)> mend; // then the same save succeeds
    };
    const Case cases[] = {
        {"full disk",
         [](StorageFailureOnSqliteFile& t) {
             // An empty log, so that the save's first write crosses the limit.
             t.database().execNative(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
             t.limit = std::make_unique<FileSizeLimit>(1024);
         },
         // A write past the limit fails with EFBIG, which SQLite reports as an I/O error; a
         // file system that is really full says ENOSPC, "database or disk is full".
         {QStringLiteral("Não há espaço no disco"), QStringLiteral("disco cheio")},
         [](StorageFailureOnSqliteFile& t) { t.limit.reset(); }},
        {"read-only database",
         [](StorageFailureOnSqliteFile& t) {
             ASSERT_TRUE(t.database().execNative(QStringLiteral("PRAGMA query_only = 1")));
         },
         {QStringLiteral("não aceita gravações")},
         [](StorageFailureOnSqliteFile& t) {
             ASSERT_TRUE(t.database().execNative(QStringLiteral("PRAGMA query_only = 0")));
         }},
        {"file removed under the open screen",
         [](StorageFailureOnSqliteFile& t) {
             for (const char* suffix : {"", "-wal", "-shm"})
                 QFile::remove(t.database().db->location() + QLatin1String(suffix));
         },
         {QStringLiteral("movido ou removido")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storage);
        query->close();
        query->open();
        query->fetchMore(100); // every row read: no statement left open on the file
        const QString key =
            query->fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asString();
        const QString before = stored(key);
        ASSERT_FALSE(before.isEmpty());
        detail("B_Altera", [&](QWidget* d) {
            type(d, "DBEdit1", QStringLiteral("Deposito Central"));
            type(d, "DBEdit2", QStringLiteral("Rua Nova, 7"));
            c.fail(*this);
            const QString shown = errorDialogText([&] { click(d, "B_Grava"); });
            limit.reset();
            bool explained = false;
            for (const QString& m : c.messages)
                explained = explained || shown.contains(m);
            EXPECT_TRUE(explained) << shown.toStdString();
            EXPECT_TRUE(shown.contains(QStringLiteral("Nada foi gravado"))) << shown.toStdString();
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(child<QLineEdit>(d, "DBEdit1")->text(), QStringLiteral("Deposito Central"));
            EXPECT_EQ(child<QLineEdit>(d, "DBEdit2")->text(), QStringLiteral("Rua Nova, 7"));
            EXPECT_EQ(stored(key), QFile::exists(host->db->location()) ? before : QString());
            if (c.mend) {
                c.mend(*this);
                click(d, "B_Grava");
            } else {
                norva::testsupport::ScriptedMessages answers;
                answers.expect(MessageType::Confirmation,
                               QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                               MessageResult::No);
                click(d, "B_Sair");
            }
            EXPECT_FALSE(d->isVisible());
        });
        if (c.mend) {
            EXPECT_EQ(stored(key), QStringLiteral("Deposito Central|Rua Nova, 7"));
        }
    }
}

} // namespace
