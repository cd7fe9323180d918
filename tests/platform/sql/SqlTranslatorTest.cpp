/*
 * Compares what translate() makes of Oracle SQL with exact expected texts for SQLite, PostgreSQL
 * and Oracle itself; no statement is executed. The usual path is to collect the parameter names
 * with parseParamNames(), then pass text, names and dialect to translate(). The result is a list
 * of statements, each with its SQL, the paramSlots that tie its markers to positions in the name
 * list, and the values it brings along itself. Text that cannot be translated has to end in
 * SqlError, and a role's password may appear neither in the SQL nor in the error checked here.
 */
#include "platform/sql/SqlTranslator.h"
#include "platform/engines/oracle/OracleDialect.h"
#include "platform/engines/postgres/PostgresDialect.h"
#include "platform/engines/sqlite/SqliteDialect.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlParams.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace norva::platform::db;

namespace {

// Returns the SQL of every statement, so a row of the table fixes their number and order as well
// as their text. A block with a call and a DELETE gives two entries; a NULL statement inside a
// block gives none. Slots and values are not looked at here.
QStringList sqlite(const QString& oracle) {
    QStringList out;
    for (const TranslatedStatement& s :
         translate(oracle, parseParamNames(oracle), sqliteDialect()).statements)
        out << s.sql;
    return out;
}

} // namespace

// The mapping conventions: what an Oracle construct becomes on SQLite.
TEST(SqlTranslator, MapsOracleConstructsForSqlite) {
    // Unquoted names and keywords come out in upper case, while literals, comments and quoted
    // names keep their spelling. A host table becomes a single quoted name with the dot inside,
    // such as "NORVA_FIN.CIDADE". CIDADE.UF would not resolve against that name, so the bare one
    // is added as alias, and NORVA_FIN.CIDADE.UF is shortened to CIDADE.UF. OTHER.T keeps its two
    // parts.
    struct Case {
        const char* oracle;
        // One entry per resulting statement. A call written without its owner gains it, so
        // pkg_norva.set_empresa becomes "NORVA.PKG_NORVA.SET_EMPRESA", whereas the sequence sq_x
        // stays plain SQ_X.
        QStringList sqlite;
    } cases[] = {
        {"SELECT SYSDATE \"Data\" FROM DUAL", {"SELECT SYSDATE() \"Data\" FROM DUAL"}},
        {"select NORVA.PKG_NORVA.Get_Empresa EMPRESA from dual",
         {"SELECT \"NORVA.PKG_NORVA.GET_EMPRESA\"() EMPRESA FROM DUAL"}},
        {"select norva.pkg_erro.mensagem_erro(:1) m from dual",
         {"SELECT \"NORVA.PKG_ERRO.MENSAGEM_ERRO\"(?) M FROM DUAL"}},
        {"SELECT NORVA_MAT.SQ_LOCAL_ENTREGA.NEXTVAL S FROM DUAL",
         {"SELECT NEXTVAL('NORVA_MAT.SQ_LOCAL_ENTREGA') S FROM DUAL"}},
        {"SELECT sq_x.nextval, sq_x.CURRVAL FROM DUAL",
         {"SELECT NEXTVAL('SQ_X'), CURRVAL('SQ_X') FROM DUAL"}},
        {"delete norva.norva_session where name like '*BDE*%'",
         {"DELETE FROM \"NORVA.NORVA_SESSION\" AS NORVA_SESSION WHERE NAME LIKE '*BDE*%'"}},
        {"delete from NORVA_MAT.LOCAL_ENTREGA where X = 1",
         {"DELETE FROM \"NORVA_MAT.LOCAL_ENTREGA\" AS LOCAL_ENTREGA WHERE X = 1"}},
        {"UPDATE DUAL SET DUMMY = DUMMY", {"UPDATE DUAL SET DUMMY = DUMMY"}},
        {"select nvl(a, 0), substr(b, 1, 2), Upper(\"Cidade\") from t",
         {"SELECT COALESCE(A, 0), ORA_SUBSTR(B, 1, 2), UPPER(\"Cidade\") FROM T"}},
        {"select a from t minus select a from u", {"SELECT A FROM T EXCEPT SELECT A FROM U"}},
        // Host tables named without an alias keep their bare name as alias.
        {"SELECT CEP.CEP FROM NORVA_FIN.CEP, NORVA_FIN.CIDADE C WHERE CEP.X = C.Y",
         {"SELECT CEP.CEP FROM \"NORVA_FIN.CEP\" CEP, \"NORVA_FIN.CIDADE\" C WHERE CEP.X = C.Y"}},
        {"select NORVA_FIN.CIDADE.UF, norva_fin.cidade.* from norva_fin.cidade join "
         "NORVA_FIN.CEP p on 1=1",
         {"SELECT CIDADE.UF, CIDADE.* FROM \"NORVA_FIN.CIDADE\" CIDADE JOIN \"NORVA_FIN.CEP\" P "
          "ON 1=1"}},
        {"select * from \"NORVA_FIN\".\"Cidade\"",
         {"SELECT * FROM \"NORVA_FIN.Cidade\" \"Cidade\""}},
        {"insert into NORVA_MAT.LOCAL_ENTREGA (A) values (:A)",
         {"INSERT INTO \"NORVA_MAT.LOCAL_ENTREGA\" (A) VALUES (?)"}},
        {"SELECT * FROM (\nSelect x From Norva_Fin.Cidade\n)\n/* Clausula WHERE */\n"
         "/* Clausula ORDER BY */",
         {"SELECT * FROM (\nSELECT X FROM \"NORVA_FIN.CIDADE\" CIDADE\n)\n/* Clausula WHERE */\n"
          "/* Clausula ORDER BY */"}},
        {"select 'Norva_Fin.Cidade', \"nvl\" from other.t -- norva_fin.x\n",
         {"SELECT 'Norva_Fin.Cidade', \"nvl\" FROM OTHER.T -- norva_fin.x\n"}},
        {"select 1 from dual;", {"SELECT 1 FROM DUAL"}},
        // Blocks: calls become SELECTs, DML stays, in order.
        {"BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
         "NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;",
         {"SELECT \"NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA\"()",
          "DELETE FROM \"NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO\" AS "
          "INCONSISTENCIA_CONTABILIZACAO"}},
        {"BEGIN NORVA.SET_NLS_PARAMETERS; END;", {"SELECT \"NORVA.SET_NLS_PARAMETERS\"()"}},
        {"begin NULL; pkg_norva.set_empresa(:e); end pkg;",
         {"SELECT \"NORVA.PKG_NORVA.SET_EMPRESA\"(?)"}},
        {"SET ROLE NORVA_USER IDENTIFIED BY 9X8Y", {"SELECT NORVA_SET_ROLE('NORVA_USER', ?)"}},
        {"set role norva_user identified by \"it's\"", {"SELECT NORVA_SET_ROLE('NORVA_USER', ?)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sqlite(QString::fromUtf8(c.oracle)), c.sqlite) << c.oracle;
}

TEST(SqlTranslator, ParameterSlotsFollowTheMarkers) {
    const QString sql = QStringLiteral("select :b, ':x', :A, :b /* :c */ from dual");
    const QStringList names = parseParamNames(sql);
    // The second :b adds no name, and :x and :c do not count because they sit in a literal and a
    // comment.
    ASSERT_EQ(names, (QStringList{"b", "A"}));
    const Translation t = translate(sql, names, sqliteDialect());
    ASSERT_EQ(t.statements.size(), 1);
    EXPECT_EQ(t.statements[0].sql, QStringLiteral("SELECT ?, ':x', ?, ? /* :c */ FROM DUAL"));
    // One slot per marker, in the order of the text, each an index into names: b is 0, A is 1, and
    // b again is 0. The ? markers carry no name, so this list is what says which value belongs to
    // which marker.
    EXPECT_EQ(t.statements[0].paramSlots, (QList<int>{0, 1, 0}));

    const Translation pg = translate(sql, names, postgresDialect());
    // PostgreSQL markers are numbered by occurrence, not by name: the repeated :b becomes $3
    // instead of a second $1. That is why the slots are the same as for SQLite.
    EXPECT_EQ(pg.statements[0].sql, QStringLiteral("select $1, ':x', $2, $3 /* :c */ from dual"));
    EXPECT_EQ(pg.statements[0].paramSlots, (QList<int>{0, 1, 0}));

    // Each statement of a block numbers its own markers.
    const QString block = QStringLiteral("BEGIN PKG_NORVA.SET_EMPRESA(:e); UPDATE t SET a = :f "
                                         "WHERE b = :e; END;");
    const Translation b = translate(block, parseParamNames(block), sqliteDialect());
    ASSERT_EQ(b.statements.size(), 2);
    EXPECT_EQ(b.statements[0].paramSlots, (QList<int>{0}));
    // The slots still index the name list of the whole block, here e and f, although the markers
    // start afresh in each statement. The UPDATE meets :f first and :e second, hence 1, 0.
    EXPECT_EQ(b.statements[1].paramSlots, (QList<int>{1, 0}));
}

TEST(SqlTranslator, OracleGetsTheTextUnchanged) {
    // The block and the unterminated literal show that this dialect neither splits nor rejects
    // them: each gives one statement equal to its input, semicolons included.
    for (const char* text : {"delete norva.norva_session where name like '*BDE*%'",
                             "BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;",
                             "select 'unterminated", "SELECT SYSDATE \"Data\" FROM DUAL"}) {
        const QString sql = QString::fromUtf8(text);
        const Translation t = translate(sql, parseParamNames(sql), oracleDialect());
        ASSERT_EQ(t.statements.size(), 1);
        EXPECT_EQ(t.statements[0].sql, sql);
    }
    const QString sql = QStringLiteral("select :a, :b, :a from dual");
    // The slots are worked out even though the text is not rewritten: the names a and b with three
    // markers give 0, 1, 0.
    EXPECT_EQ(translate(sql, parseParamNames(sql), oracleDialect()).statements[0].paramSlots,
              (QList<int>{0, 1, 0}));
}

TEST(SqlTranslator, PostgresqlRules) {
    // Text that no rule touches keeps its case here, so select and from stay lower case, unlike in
    // the SQLite table.
    struct Case {
        const char* oracle;
        // In a || b * c / d the product is grouped first, then divided, and the whole ORA_DIV(b *
        // c, d) becomes the right side of the concatenation. ESCAPE '' switches off the backslash,
        // which PostgreSQL's LIKE would otherwise take as escape character. The sum 1 + 2 has two
        // number literals and stays as it is, while a + 1 goes through ORA_ADD because the text
        // does not tell the type of a.
        const char* pg;
    } cases[] = {
        {"select * from (select 1 from dual)", "select * from (select 1 from dual) AS D1"},
        {"select * from (select 1 from dual) x", "select * from (select 1 from dual) x"},
        {"select NORVA.PKG_NORVA.Get_Empresa e, sysdate from dual",
         "select NORVA.PKG_NORVA__GET_EMPRESA() e, LOCALTIMESTAMP(0) from dual"},
        {"delete norva.norva_session", "delete FROM NORVA.NORVA_SESSION"},
        // Oracle's spelling of an unquoted name meets the server's folded one; other quoted
        // names stay as written.
        {"select \"CODIGO\" \"Código\" from t where \" UF \" = 'SP'",
         "select \"codigo\" \"Código\" from t where \" uf \" = 'SP'"},
        // Operators take the server's precedence: || binds like + and -, below * and /.
        {"select a || b * c / d from t",
         "select NORVA.ORA_CONCAT(NORVA.ORA_TEXT(a), NORVA.ORA_TEXT(NORVA.ORA_DIV(b * c, d))) "
         "from t"},
        {"select x from t where \"Nome\" not like :p",
         "select x from t where NORVA.ORA_TEXT(\"Nome\") not like $1 ESCAPE ''"},
        {"select x from t where d = '05/03/2024' and n = ''",
         "select x from t where d = NORVA.ORA_AS(d, '05/03/2024') and n = NULL"},
        {"select 1 + 2, a + 1 from t", "select 1 + 2, NORVA.ORA_ADD(a, 1) from t"},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.oracle);
        EXPECT_EQ(translate(sql, parseParamNames(sql), postgresDialect()).statements[0].sql,
                  QString::fromUtf8(c.pg))
            << c.oracle;
    }
}

TEST(SqlTranslator, RejectsWhatItCannotTranslate) {
    const char* bad[] = {
        "select 'abc from dual",                  // unterminated literal
        "select 1 from dual; select 2 from dual", // two statements outside a block
        "BEGIN x := 1; END;",                     // assignment in a block
        "BEGIN pkg.proc; ",                       // block without END
        "DECLARE n NUMBER; BEGIN NULL; END;",     // declarations
        "BEGIN IF 1 = 1 THEN NULL; END IF; END;", // control flow
        "select :undeclared from dual",           // marker missing from the list
        "",                                       // nothing to run
    };
    for (const char* text : bad) {
        const QString sql = QString::fromUtf8(text);
        // The "undeclared" row needs an empty list: parseParamNames() would find the marker and
        // supply its name, and the row would no longer test a missing one.
        const QStringList names =
            sql.contains(QStringLiteral("undeclared")) ? QStringList() : parseParamNames(sql);
        EXPECT_THROW(translate(sql, names, sqliteDialect()), SqlError) << text;
    }
}

TEST(SqlTranslator, SetRoleErrorsNeverShowThePassword) {
    try {
        // The words after the password spoil the statement, so the error path is taken. A message
        // that quoted the statement would carry the password with it.
        translate(QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY SECRET99 extra; x"), {},
                  sqliteDialect());
        FAIL() << "expected an error";
    } catch (const SqlError& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("SECRET99")));
    }
}

TEST(SqlTranslator, SetRolePasswordIsBoundNeverWritten) {
    const QString sql = QStringLiteral("SET ROLE NORVA_USER IDENTIFIED BY SECRET99");
    // The name list is empty because the password is part of the statement's text, not a parameter
    // of it.
    for (const SqlDialect* dialect : {&sqliteDialect(), &postgresDialect()}) {
        const Translation t = translate(sql, {}, *dialect);
        ASSERT_EQ(t.statements.size(), 1);
        EXPECT_FALSE(t.statements[0].sql.contains(QStringLiteral("SECRET99")))
            << t.statements[0].sql.toStdString();
        // The password moves from the text into values, which the statement brings along itself.
        // On SQLite the SQL keeps just a ? in its place, as the last rows of the mapping table
        // show.
        EXPECT_EQ(t.statements[0].values, QList<QVariant>{QStringLiteral("SECRET99")});
    }
}
