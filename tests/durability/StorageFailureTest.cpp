// What the user sees when the storage under the database file fails during a save: the error
// dialog with a Portuguese message (not the engine's English text, which stays as the technical
// information), the screen still open with what was typed, and nothing half saved.
#include "tests/durability/LocationScreens.h"
#include "tests/host/HostFixture.h"
#include "tests/sqldialect/QStringPrinter.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"

#include "data/TDataModule_Library.h"
#include "errors/TF_Erro.h"
#include "platform/db/Database.h"
#include "platform/db/HostHandle.h"
#include "platform/ui/Application.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

namespace norva::durabilitytest {
namespace {

using namespace norva::platform::ui;
using norva::errors::TF_Erro;
using testsupport::ScriptedMessages;
using testsupport::WhenModal;

// A limit on the size of the files this process writes, as `ulimit -f` sets it: a write past it
// fails as on a full file system (SIGXFSZ ignored, so the write returns an error instead of
// killing the process). Lifted again when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_signal = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    sighandler_t m_signal;
};

// The module after DBSync on a seeded host database, with the error dialog as the application's
// exception handler and the list of locations shown.
class StorageFailureOnSqliteFile : public ::testing::Test {
protected:
    void TearDown() override { stop(); }

public: // for the cases
    // `readOnly`: the host's connection is opened read-only, as SQLite opens a file the user may
    // not write. Tests run as root, for whom a file's mode does not stop a write, so the file is
    // opened read-only instead of being made read-only.
    void start(bool readOnly) {
        Application::init();
        host = std::make_unique<HostFixture>();
        file = host->db->location();
        quintptr handle = host->db->handle();
        if (readOnly) {
            host->db.reset();
            handle = quintptr(this);
            QSqlDatabase db = QSqlDatabase::addDatabase(
                QStringLiteral("QSQLITE"), platform::db::HostHandle::connectionName(handle));
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            m_readOnlyConnection = db.connectionName();
        }
        dm = std::make_unique<norva::data::TDataModule_Library>();
        dm->Database1->adoptHandle(handle);
        F_Erro = createForm<TF_Erro>();
        Application::instance()->own(F_Erro);
        Application::instance()->ensureMainWindow();
        Application::instance()->setExceptionHandler(
            [this](QObject* sender, const std::exception& e) { F_Erro->Translate(sender, e); });
        lista = createForm<TF_ListaLocais>();
        lista->show();
        detalhe = lista->F_DetalheLocal;
        lista->MainTable->fetchMore(100); // every row read: no statement left open on the file
        ASSERT_TRUE(lista->MainTable->moveTo(1));
    }
    void stop() {
        limit.reset();
        if (lista)
            destroyForm(lista);
        lista = nullptr;
        dm.reset();
        host.reset();
        if (!m_readOnlyConnection.isEmpty())
            QSqlDatabase::removeDatabase(m_readOnlyConnection);
        m_readOnlyConnection.clear();
        if (Application::instance())
            Application::finalize();
    }

    // "description|address" of location 2 on a connection of its own ("" when the file is
    // gone).
    QString stored() const {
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
                                          "SEQUENCIAL_LOCAL_ENTREGA = 2")) &&
                    q.next())
                    out = q.value(0).toString();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return out;
    }
    // What the module's own connection reads (the only view left of a removed file).
    QString storedOnTheScreensConnection() const {
        platform::db::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("SELECT DESCRICAO_LOCAL || '|' || ENDERECO R FROM "
                                    "NORVA_MAT.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA = 2"));
        q.open();
        return q.fieldByName(QStringLiteral("R")).value().toString();
    }

    void type(platform::dbctrls::DBEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    static void screenshot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("NORVA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(50);
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    testsupport::ModalWatchdog watchdog;
    std::unique_ptr<HostFixture> host;
    std::unique_ptr<norva::data::TDataModule_Library> dm;
    std::unique_ptr<FileSizeLimit> limit;
    QString file;
    TF_Erro* F_Erro = nullptr;
    TF_ListaLocais* lista = nullptr;
    TF_DetalheLocal* detalhe = nullptr;

private:
    QString m_readOnlyConnection;
};

TEST_F(StorageFailureOnSqliteFile,
       ASaveOnFailingStorageShowsAPortugueseMessageAndKeepsTheTypedRow) {
    struct Case {
        const char* storage;
        bool readOnly;
        std::function<void(StorageFailureOnSqliteFile&)> fail; // after typing, before "Grava"
        QStringList rawTexts; // the engine's text, one of these, kept for support
        QStringList messages; // what the dialog shows contains one of these
        std::function<void(StorageFailureOnSqliteFile&)> mend; // then the same save succeeds
    };
    const Case cases[] = {
        {"full disk",
         false,
         [](StorageFailureOnSqliteFile& t) {
             // An empty log, so that the save's first write crosses the limit.
             QSqlQuery(t.host->db->connection())
                 .exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
             t.limit = std::make_unique<FileSizeLimit>(1024);
         },
         {QStringLiteral("database or disk is full"), QStringLiteral("disk I/O error")},
         // A write past the limit fails with EFBIG, which SQLite reports as an I/O error; a
         // file system that is really full says ENOSPC, "database or disk is full".
         {QStringLiteral("Não há espaço no disco"), QStringLiteral("disco cheio")},
         [](StorageFailureOnSqliteFile& t) { t.limit.reset(); }},
        {"read-only file",
         true,
         [](StorageFailureOnSqliteFile&) {},
         {QStringLiteral("attempt to write a readonly database")},
         {QStringLiteral("não aceita gravações")},
         {}},
        {"file removed under the open screen",
         false,
         [](StorageFailureOnSqliteFile& t) {
             for (const char* suffix : {"", "-wal", "-shm"})
                 QFile::remove(t.file + QLatin1String(suffix));
         },
         {QStringLiteral("moved or removed")},
         {QStringLiteral("movido ou removido")},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storage);
        stop();
        start(c.readOnly);
        const QString seededRow2 = stored();
        ASSERT_FALSE(seededRow2.isEmpty());

        QString shown;
        ScriptedMessages answers;
        if (!c.mend)
            answers.expect(MessageType::Confirmation,
                           QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                           MessageResult::No);
        WhenModal edit(
            [&](QWidget*) {
                detalhe->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(detalhe));
                type(detalhe->DBEdit1, QStringLiteral("Deposito Central"));
                type(detalhe->DBEdit2, QStringLiteral("Rua Nova, 7"));
                c.fail(*this);
                WhenModal dialog(
                    [&](QWidget*) {
                        limit.reset(); // the save has failed: the screenshot may be written
                        shown = F_Erro->Memo1->toPlainText();
                        screenshot(F_Erro, QStringLiteral("durability-%1")
                                               .arg(QString::fromLatin1(c.storage).replace(
                                                   QLatin1Char(' '), '-')));
                        F_Erro->SpeedButton1->click();
                    },
                    QStringLiteral("F_Erro"));
                detalhe->B_Grava->click();
                limit.reset();

                ASSERT_TRUE(dialog.ran()) << "no error reached the user";
                bool explained = false;
                for (const QString& m : c.messages)
                    explained = explained || shown.contains(m);
                EXPECT_TRUE(explained) << shown.toStdString();
                EXPECT_TRUE(shown.contains(QStringLiteral("Nada foi gravado")))
                    << shown.toStdString();
                bool raw = false;
                for (const QString& t : c.rawTexts)
                    raw = raw || F_Erro->sMensagemTecnica.contains(t);
                EXPECT_TRUE(raw) << F_Erro->sMensagemTecnica.toStdString();
                EXPECT_TRUE(detalhe->isVisible());
                EXPECT_EQ(detalhe->DBEdit1->text(), QStringLiteral("Deposito Central"));
                EXPECT_EQ(detalhe->DBEdit2->text(), QStringLiteral("Rua Nova, 7"));
                EXPECT_TRUE(lista->MainTable->editing());
                EXPECT_EQ(storedOnTheScreensConnection(), seededRow2);
                if (c.mend) {
                    EXPECT_EQ(stored(), seededRow2);
                    c.mend(*this);
                    detalhe->B_Grava->click();
                } else {
                    detalhe->B_Sair->click();
                }
            },
            QStringLiteral("F_DetalheLocal"));
        lista->B_Altera->click();
        ASSERT_TRUE(edit.ran());
        EXPECT_FALSE(detalhe->isVisible());
        if (c.mend) {
            EXPECT_EQ(stored(), QStringLiteral("Deposito Central|Rua Nova, 7"));
        } else {
            EXPECT_EQ(storedOnTheScreensConnection(), seededRow2);
            EXPECT_EQ(stored(), QFile::exists(file) ? seededRow2 : QString());
        }
    }
}

} // namespace
} // namespace norva::durabilitytest
