/*
 * Checks the schema HostSchema builds in a SQLite file: its creation and upgrade, the Oracle-like
 * functions it offers, and the rules its tables enforce. Statements reach the database by two
 * ways: run() of SchemaDatabase takes Oracle-style text such as NORVA_MAT.LOCAL_ENTREGA, while
 * sqlite() and RawConnection take SQLite's own, where the schema is part of a quoted table name.
 * The functions have to be installed before a connection is opened. The role password and the
 * clock offset are set without naming a database and outlive the one under test, so a test that
 * sets them puts them back.
 */
#include "erp_standin/schema/HostSchema.h"
#include "erp_standin/schema/HostSchemaDdl.h"
#include "tests/support/SchemaDatabase.h"
#include "tests/support/TempDir.h"

#include "platform/sql/SqlError.h"

#include <QFile>
#include <QSqlDatabase>
#include <gtest/gtest.h>

#include <sqlite3.h>

using norva::platform::db::SqlError;
using norva::testsupport::Rows;
using norva::testsupport::rowsText;
using norva::testsupport::SchemaDatabase;

namespace {

// Decodes as UTF-8, so the accented literals in these tests keep their characters.
QString s(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A second, plain connection on the same file, opened with the sqlite3 API.
class RawConnection {
public:
    // Without SQLITE_OPEN_CREATE a missing file is not made, so the database has to exist before
    // this is constructed.
    explicit RawConnection(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    }
    // sqlite3_close refuses a handle that still has open statements; value() finalizes its own
    // before returning.
    ~RawConnection() { sqlite3_close(m_db); }
    // The object owns the handle; a copy would close it a second time.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // The first column of the first row as text ("NULL" for null), or "ERROR: message".
    QString value(const QString& sql) {
        sqlite3_stmt* stmt = nullptr;
        // When preparing fails, stmt stays null, so this early return leaves nothing to finalize.
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return s("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        // What a statement without rows returns. The tests also use value() to run an UPDATE or
        // INSERT, which a single step carries out completely.
        QString out = s("NO ROW");
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            out = sqlite3_column_type(stmt, 0) == SQLITE_NULL
                      ? s("NULL")
                      : QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        else if (rc != SQLITE_DONE)
            out = s("ERROR: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        // Only now, because the column text belongs to the statement and is freed with it; out
        // already holds its own copy.
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* m_db = nullptr;
};

} // namespace

TEST(HostSchema, EnsureCreatesOnceAndRefusesANewerSchema) {
    norva::testsupport::TempDir dir;
    norva::erp_standin::HostSchema::installSqliteFunctions();
    {
        // The block ends the life of db before removeDatabase below: Qt wants no QSqlDatabase
        // object left on a connection that is being removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(s("QSQLITE"), s("ensure"));
        db.setDatabaseName(dir.file(s("h.db")));
        ASSERT_TRUE(db.open());
        norva::erp_standin::HostSchema::ensure(db);
        EXPECT_EQ(norva::erp_standin::HostSchema::version(db),
                  norva::erp_standin::HostSchema::latestVersion());
        norva::erp_standin::HostSchema::ensure(db); // second run: nothing to do
        RawConnection raw(dir.file(s("h.db")));
        EXPECT_EQ(raw.value(s("SELECT COUNT(*) FROM DUAL")), s("1"));
        EXPECT_EQ(raw.value(s("SELECT COUNT(*) FROM \"NORVA.CONFIG_NORVA\"")), s("1"));

        // 99 stands for a schema newer than this program knows. ensure must throw and leave the
        // number alone, not bring it down to its own latest version.
        raw.value(s("UPDATE HOST_SCHEMA_VERSION SET VERSION = 99"));
        EXPECT_THROW(norva::erp_standin::HostSchema::ensure(db), SqlError);
        EXPECT_EQ(raw.value(s("SELECT VERSION FROM HOST_SCHEMA_VERSION")), s("99"));
        db.close();
    }
    QSqlDatabase::removeDatabase(s("ensure"));
}

// A database made by an earlier host (schema version 1) is brought up to date on the next start,
// and from then on the error dialog explains failures of the storage in Portuguese.
TEST(HostSchema, AVersionOneDatabaseGetsTheStorageMessages) {
    norva::testsupport::TempDir dir;
    norva::erp_standin::HostSchema::installSqliteFunctions();
    const QString file = dir.file(s("v1.db"));
    {
        // Builds the old database from the version 1 DDL alone, on a bare handle, so that ensure
        // has no part in it yet.
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, norva::erp_standin::HostSchemaDdl::sqlite(1), nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
        RawConnection v1(file);
        // At version 1 the function hands this error back unchanged, which shows that the
        // Portuguese text checked below comes with the upgrade.
        EXPECT_EQ(v1.value(s("SELECT \"NORVA.PKG_ERRO.MENSAGEM_ERRO\"('disk I/O error')")),
                  s("disk I/O error"));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(s("QSQLITE"), s("upgrade"));
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        norva::erp_standin::HostSchema::ensure(db);
        EXPECT_EQ(norva::erp_standin::HostSchema::version(db),
                  norva::erp_standin::HostSchema::latestVersion());
        db.close();
    }
    QSqlDatabase::removeDatabase(s("upgrade"));
    RawConnection raw(file);
    // The error is put between SQL quotes as it is, so it must not contain an apostrophe.
    const auto message = [&raw](const char* error) {
        return raw.value(s("SELECT \"NORVA.PKG_ERRO.MENSAGEM_ERRO\"('%1')").arg(s(error)));
    };
    EXPECT_TRUE(message("database or disk is full").startsWith(s("Não há espaço no disco")));
    EXPECT_TRUE(message("attempt to write a readonly database")
                    .startsWith(s("O banco de dados não aceita gravações")));
    EXPECT_TRUE(message("disk I/O error").startsWith(s("Erro de leitura ou gravação")));
    // The whole text is compared here: the constraint's name, X, must not reach the user.
    EXPECT_EQ(message("UNIQUE constraint failed: X"), s("Registro já cadastrado."));
}

TEST(HostSchema, FunctionsReachEveryConnectionWithTheirOwnSession) {
    SchemaDatabase db;
    RawConnection a(db.path());
    RawConnection b(db.path());
    EXPECT_EQ(a.value(s("SELECT UPPER('ação')")), s("AÇÃO"));
    // The setter is called through a SELECT and returns NULL. The value 5 belongs to connection a,
    // so b, on the same file, still reads NULL.
    EXPECT_EQ(a.value(s("SELECT \"NORVA.PKG_NORVA.SET_EMPRESA\"(5)")), s("NULL"));
    EXPECT_EQ(a.value(s("SELECT \"NORVA.PKG_NORVA.GET_EMPRESA\"()")), s("5"));
    EXPECT_EQ(b.value(s("SELECT \"NORVA.PKG_NORVA.GET_EMPRESA\"()")), s("NULL"));
    // Fifteen characters are "ERROR: " (7) and "ORA-0650" (8); the last digit of the error number
    // is left open.
    EXPECT_EQ(b.value(s("SELECT \"NORVA.PKG_NORVA.SET_EMPRESA\"('abc')")).left(15),
              s("ERROR: ORA-0650"));
    // Rights follow the session's user; a session without a user may do nothing (1).
    EXPECT_EQ(b.value(s("SELECT \"NORVA.PKG_NORVA.GET_NO_UPDATE\"()")), s("1"));
    b.value(s("INSERT INTO \"NORVA.USUARIO_DIREITO\" VALUES ('ANA', 0, 1, 0)"));
    b.value(s("SELECT \"NORVA.PKG_NORVA.SET_USUARIO\"('ana')"));
    EXPECT_EQ(b.value(s("SELECT \"NORVA.PKG_NORVA.GET_NO_UPDATE\"()")), s("1"));
    // Connection a never set a user, so what b did changes nothing for it.
    EXPECT_EQ(a.value(s("SELECT \"NORVA.PKG_NORVA.GET_NO_UPDATE\"()")), s("1"));
}

TEST(HostSchema, SequencesCountPerCallAndAMissingOneIsAnError) {
    SchemaDatabase db;
    // The numbers depend on a fresh database: the first NEXTVAL gives 3, the second 4, and CURRVAL
    // repeats 4 without advancing.
    EXPECT_EQ(db.run(s("SELECT NORVA_MAT.SQ_LOCAL_ENTREGA.NEXTVAL S FROM DUAL")).at(0).at(0), 3);
    EXPECT_EQ(db.run(s("SELECT NORVA_MAT.SQ_LOCAL_ENTREGA.NEXTVAL S FROM DUAL")).at(0).at(0), 4);
    EXPECT_EQ(db.run(s("SELECT NORVA_MAT.SQ_LOCAL_ENTREGA.CURRVAL S FROM DUAL")).at(0).at(0), 4);
    // Caught by hand instead of with EXPECT_THROW, because the Oracle error number in the message
    // matters too.
    try {
        db.run(s("SELECT NORVA_MAT.SQ_NAO_EXISTE.NEXTVAL S FROM DUAL"));
        FAIL() << "missing sequence";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(s("ORA-02289"))) << e.what();
    }
    // CURRVAL fails as well for a sequence on which this test never called NEXTVAL.
    EXPECT_THROW(db.run(s("SELECT NORVA_MAT.SQ_OUTRA.CURRVAL FROM DUAL")), SqlError);
}

TEST(HostSchema, RoleNeedsTheConfiguredPasswordAndNeverEchoesIt) {
    SchemaDatabase db;
    const QString wrong = s("SET ROLE NORVA_USER IDENTIFIED BY WRONGPASSWORD42");
    EXPECT_THROW(db.run(wrong), SqlError); // no password configured
    norva::erp_standin::HostSchema::setRolePassword(s("NORVA_USER"), s("THROWAWAY7"));
    try {
        db.run(wrong);
        FAIL() << "wrong password accepted";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(s("ORA-01979"))) << e.what();
        // Neither the password tried nor the one configured may show up in the error text.
        EXPECT_FALSE(e.message().contains(s("WRONGPASSWORD42")));
        EXPECT_FALSE(e.message().contains(s("THROWAWAY7")));
    }
    EXPECT_NO_THROW(db.run(s("SET ROLE NORVA_USER IDENTIFIED BY THROWAWAY7")));
    // The password is tied to its role: the right one does not open a role of another name.
    EXPECT_THROW(db.run(s("SET ROLE OUTRA_ROLE IDENTIFIED BY THROWAWAY7")), SqlError);
    // Clears the password, since other tests start from a state where none is configured.
    norva::erp_standin::HostSchema::setRolePassword(s("NORVA_USER"), {});
}

TEST(HostSchema, OracleBuiltinsBehaveAsOnTheServer) {
    SchemaDatabase db;
    RawConnection c(db.path());
    // Each query gives one value, compared as text, with 1 and 0 for true and false. Lengths count
    // characters, not bytes: 'ação' has four, so 'a__o' matches and 'a_o' does not. '%ab_' on
    // 'abcabd' must give up the first "ab", which is not near enough to the end, and try the
    // second. ORA_SUBSTR takes position 0 as 1, counts a negative one from the end, and stops
    // where the text does: -2 with length 5 gives "ão".
    struct Case {
        const char* sql;
        const char* result;
    } cases[] = {
        {"SELECT UPPER('são joão ÿ')", "SÃO JOÃO Ÿ"},
        {"SELECT LOWER('ÁGUA Ç')", "água ç"},
        {"SELECT UPPER(NULL) IS NULL", "1"},
        {"SELECT 'São Paulo' LIKE 'São%'", "1"},
        {"SELECT 'São Paulo' LIKE 'são%'", "0"},
        {"SELECT 'SÃO PAULO' LIKE '%SãO%'", "0"},
        {"SELECT 'ação' LIKE 'a__o'", "1"},
        {"SELECT 'ação' LIKE 'a_o'", "0"},
        {"SELECT 'abcabd' LIKE '%ab_'", "1"},
        {"SELECT '' LIKE '%'", "1"},
        {"SELECT '50%' LIKE '50!%' ESCAPE '!'", "1"},
        {"SELECT '500' LIKE '50!%' ESCAPE '!'", "0"},
        {"SELECT NULL LIKE '%' IS NULL", "1"},
        {"SELECT TO_DATE('31/12/2023', 'DD-MM-YYYY')", "2023-12-31 00:00:00"},
        {"SELECT TO_DATE('5/3/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS')", "2024-03-05 14:07:09"},
        {"SELECT TO_DATE('05/03/2024', 'DD/MM/YYYY HH24:MI:SS')", "2024-03-05 00:00:00"},
        {"SELECT TO_DATE('01/02/99', 'DD/MM/RR')", "1999-02-01 00:00:00"},
        {"SELECT TO_DATE('31/12/2023 11:30 PM', 'DD/MM/YYYY HH:MI AM')", "2023-12-31 23:30:00"},
        {"SELECT TO_DATE(NULL, 'DD/MM/YYYY') IS NULL", "1"},
        {"SELECT ORA_SUBSTR('ação', 0, 2)", "aç"},
        {"SELECT ORA_SUBSTR('ação', 2)", "ção"},
        {"SELECT ORA_SUBSTR('ação', -2, 5)", "ão"},
        {"SELECT ORA_SUBSTR('ação', 9) IS NULL", "1"},
        {"SELECT ORA_SUBSTR('ação', 1, 0) IS NULL", "1"},
        {"SELECT ORA_SUBSTR(12345, 2, 2)", "23"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.value(s(k.sql)), s(k.result)) << k.sql;
    // Month 13, 30 February, a character left over, letters for a day, and an escape of two
    // characters: each must be an ORA- error, never NULL or a date rolled over to the next month.
    for (const char* bad :
         {"SELECT TO_DATE('31/13/2023', 'DD-MM-YYYY')",
          "SELECT TO_DATE('30/02/2024', 'DD-MM-YYYY')",
          "SELECT TO_DATE('31/12/2023x', 'DD-MM-YYYY')",
          "SELECT TO_DATE('ab/12/2023', 'DD-MM-YYYY')", "SELECT 'a' LIKE 'a' ESCAPE 'xy'"})
        EXPECT_TRUE(c.value(s(bad)).startsWith(s("ERROR: ORA-")))
            << bad << c.value(s(bad)).toStdString();
}

TEST(HostSchema, ServerClockCanBeMovedForTests) {
    SchemaDatabase db;
    norva::erp_standin::HostSchema::setServerClockOffset(3 * 3600 + 1);
    const Rows r = db.run(s("SELECT SYSDATE \"Data\" FROM DUAL"));
    // Put back before the result is examined, so a failed check cannot leave the clock moved for
    // later tests.
    norva::erp_standin::HostSchema::setServerClockOffset(0);
    const QDateTime server =
        QDateTime::fromString(r.at(0).at(0).toString(), s("yyyy-MM-dd HH:mm:ss"));
    // The server's time should be 10801 seconds ahead. The 3 seconds allowed cover the fraction
    // lost in the text and the time between the query and this line.
    EXPECT_NEAR(double(QDateTime::currentDateTime().secsTo(server)), 3 * 3600 + 1, 3);
}

TEST(HostSchema, GuardsItsOwnRules) {
    SchemaDatabase db;
    // One default location, whoever writes it.
    EXPECT_THROW(db.run(s("UPDATE NORVA_MAT.LOCAL_ENTREGA SET LOCAL_DEFAULT = 1")), SqlError);
    // The refused UPDATE above had no WHERE and would have marked several rows. Clearing them all
    // is allowed, and so is then marking just one.
    EXPECT_NO_THROW(db.run(s("UPDATE NORVA_MAT.LOCAL_ENTREGA SET LOCAL_DEFAULT = 0")));
    EXPECT_NO_THROW(db.run(s("UPDATE NORVA_MAT.LOCAL_ENTREGA SET LOCAL_DEFAULT = 1 WHERE "
                             "SEQUENCIAL_LOCAL_ENTREGA = 2")));
    // One-row tables stay one-row.
    EXPECT_THROW(db.sqlite(s("INSERT INTO DUAL VALUES ('Y')")), SqlError);
    // An empty DUAL would make every SELECT ... FROM DUAL return no row.
    EXPECT_THROW(db.sqlite(s("DELETE FROM DUAL")), SqlError);
    EXPECT_THROW(db.sqlite(s("INSERT INTO \"NORVA.CONFIG_NORVA\" DEFAULT VALUES")), SqlError);
    // An empty configuration table reads as no row.
    db.run(s("delete NORVA.CONFIG_NORVA"));
    EXPECT_TRUE(db.run(s("SELECT validar_cnpj_cpf FROM NORVA.CONFIG_NORVA")).empty());
}

// The history takes rows from its triggers only and gives them up to the retention only: a
// REPLACE over an existing row (which fires no delete trigger) is refused like an UPDATE, and a
// retention far beyond any date counts as the most the column holds.
TEST(HostSchema, HistoryRowsCannotBeReplacedAndRetentionIsClamped) {
    SchemaDatabase db;
    // This change makes the triggers write the history rows that the rest of the test tries to
    // alter.
    db.run(
        s("UPDATE NORVA_MAT.LOCAL_ENTREGA SET BAIRRO = 'Sé' WHERE SEQUENCIAL_LOCAL_ENTREGA = 1"));
    const auto history = [&db] {
        return rowsText(db.sqlite(s("SELECT ID_HISTORICO, USUARIO, COLUNA, VALOR_NOVO FROM "
                                    "\"NORVA_HIST.LOCAL_ENTREGA\" ORDER BY ID_HISTORICO")));
    };
    const QString before = history();
    // With no history the comparisons below would prove nothing, and MIN(ID_HISTORICO) would be
    // null instead of an existing key.
    ASSERT_FALSE(before.isEmpty());
    // The forged row takes the lowest existing ID_HISTORICO, so inserting it collides with a real
    // row and REPLACE would overwrite that one.
    const QString row = s("(ID_HISTORICO, EVENTO, SEQUENCIAL_LOCAL_ENTREGA, DATA_HORA, OPERACAO, "
                          "USUARIO, COLUNA, VALOR_NOVO) SELECT MIN(ID_HISTORICO), 1, 1, "
                          "'2020-01-01 00:00:00', 'A', 'X', 'BAIRRO', 'forjado' FROM "
                          "\"NORVA_HIST.LOCAL_ENTREGA\"");
    // Two spellings of the same SQLite statement. ADD_FAILURE, unlike FAIL, lets the loop go on to
    // the second.
    for (const char* verb : {"INSERT OR REPLACE INTO", "REPLACE INTO"}) {
        try {
            db.sqlite(s(verb) + s(" \"NORVA_HIST.LOCAL_ENTREGA\" ") + row);
            ADD_FAILURE() << verb << " rewrote a history row";
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.message().contains(s("ORA-20701"))) << e.what();
        }
    }
    EXPECT_EQ(history(), before);

    // 1e300 is beyond any 64-bit integer; 9e18 still fits, below about 9.22e18, but would overflow
    // if turned into months; 1000 is a plain number that is merely too large. The row written a
    // moment ago is younger than any of these limits, so the retention must answer 0 and remove
    // nothing.
    for (const char* years : {"1e300", "9e18", "1000"}) {
        SCOPED_TRACE(years);
        db.sqlite(s("UPDATE \"NORVA.CONFIG_NORVA\" SET ANOS_RETENCAO_HISTORICO = ") + s(years));
        EXPECT_EQ(db.run(s("SELECT NORVA_HIST.PKG_HISTORICO.APLICA_RETENCAO FROM DUAL"))
                      .at(0)
                      .at(0)
                      .toInt(),
                  0);
        EXPECT_EQ(history(), before);
    }
}

TEST(HostSchema, RolePasswordComesFromAnOwnerOnlySettingsFile) {
    SchemaDatabase db;
    norva::testsupport::TempDir dir;
    const QString ini = dir.file(s("host.ini"));
    {
        // The file is closed at the end of this block, which writes out its content before it is
        // loaded.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[database]\nrole_password=FROMFILE42\n");
    }
    // Reading by the group is the only thing wrong with this file. The load must return false, and
    // the SET ROLE after it shows that the password was not taken either.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_FALSE(norva::erp_standin::HostSchema::loadRolePasswordFromSettings(ini));
    EXPECT_THROW(db.run(s("SET ROLE NORVA_USER IDENTIFIED BY FROMFILE42")), SqlError);
    // Same content, with only the group's right removed, and now the password is accepted.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(norva::erp_standin::HostSchema::loadRolePasswordFromSettings(ini));
    EXPECT_NO_THROW(db.run(s("SET ROLE NORVA_USER IDENTIFIED BY FROMFILE42")));
    norva::erp_standin::HostSchema::setRolePassword(s("NORVA_USER"), {});
}
