#include "platform/sql/ReadOnlyCriterion.h"
#include "platform/engines/postgres/PostgresDialect.h"
#include "platform/engines/sqlite/SqliteDialect.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlTranslator.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace norva::platform::db;

// What a criterion may call, and what it may not, whatever the case, quoting or spacing.
TEST(ReadOnlyCriterion, RefusesEveryCallThatIsNotAReadingBuiltIn) {
    struct Case {
        const char* criterion;
        const char* refused; // empty: allowed
    } cases[] = {
        {"upper(Nome) like 'A%' and nvl(VALOR, 0) > round(2.5) and trunc(DATA) is not null", ""},
        {"\"CODIGO\" in (1, 2) and not (X.\"NOME\" = 'a') and exists (select 1 from dual)", ""},
        {"CODIGO = (SELECT MAX(C.CODIGO) FROM NORVA_FIN.CIDADE C WHERE C.UF = 'PE')", ""},
        {"NOME = 'set_usuario(1)' /* pg_read_file( */ -- nextval(", ""},
        {"DATA BETWEEN TO_DATE('01/01/2024', 'DD/MM/YYYY') AND SYSDATE", ""},
        {"Norva.Pkg_Norva.Set_Usuario ('X') is null", "Norva.Pkg_Norva.Set_Usuario"},
        {"norva . pkg_norva . get_empresa = 1", "norva . pkg_norva . get_empresa"},
        {"PKG_NORVA.SET_EMPRESA(1) IS NULL", "PKG_NORVA.SET_EMPRESA"},
        {"NORVA.SET_NLS_PARAMETERS IS NULL", "NORVA.SET_NLS_PARAMETERS"},
        {"1 < sq_qualquer.nextval", "sq_qualquer.nextval"},
        {"1 < norva_mat.sq_local_entrega.currval", "norva_mat.sq_local_entrega.currval"},
        {"lower(\"UPPER\"(NOME)) = 'a'", "\"UPPER\""},
        {"NOME = chr(65)", "chr"},
        {"CODIGO = $1", "$"},
        {"`x` = 1", "`"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadOnlyCriterion::refused(QString::fromUtf8(c.criterion)),
                  QString::fromUtf8(c.refused))
            << c.criterion;
    }
    try {
        ReadOnlyCriterion::check(u"NORVA.PKG_NORVA.SET_USUARIO('X') IS NULL");
        ADD_FAILURE() << "refused nothing";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("\"NORVA.PKG_NORVA.SET_USUARIO\"")))
            << e.message().toStdString();
    }
}

// A backslash is no escape in the server's literals: on PostgreSQL a literal holding one reads
// the same whatever standard_conforming_strings says (and LIKE gets no escape character).
TEST(ReadOnlyCriterion, BackslashLiteralsReadTheSameOnPostgreSql) {
    const QString oracle = QStringLiteral("SELECT 1 FROM DUAL WHERE NOME LIKE'%\\'' OR 1=1 --%'");
    EXPECT_TRUE(translate(oracle, {}, postgresDialect())
                    .statements.first()
                    .sql.contains(QStringLiteral(" LIKE E'%\\\\'' OR 1=1 --%'")));
    EXPECT_EQ(translate(oracle, {}, sqliteDialect()).statements.first().sql,
              QStringLiteral("SELECT 1 FROM DUAL WHERE NOME LIKE'%\\'' OR 1=1 --%'"));
}
