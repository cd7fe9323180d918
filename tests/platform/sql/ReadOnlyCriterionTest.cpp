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
        // Names read as the engine reads them: Unicode escapes, qualified, catalogs, spacing.
        {"U&\"!0070g_read_file\" UESCAPE '!'('/etc/passwd') IS NOT NULL",
         "U&\"!0070g_read_file\" UESCAPE '!'"},
        {"u&\"\\0070g_terminate_backend\"(1)", "u&\"\\0070g_terminate_backend\""},
        {"U&\"\\+000070g_advisory_lock\"(1) IS NULL", "U&\"\\+000070g_advisory_lock\""},
        {"U&\"\\0073et_config\"('a', 'b', false) IS NULL", "U&\"\\0073et_config\""},
        {"U&\"!004E!004F!004D!0045\" UESCAPE '!' = 'a' AND U&\"NOME\" <> 'b'", ""},
        {"U&\"\\zzzz\" = 1", "U&\"\\zzzz\""},
        {"U&\"norva\".pkg_norva.set_usuario IS NULL", "U&\"norva\".pkg_norva.set_usuario"},
        {"\"pg_catalog\".\"pg_read_file\"('/etc/passwd') IS NULL",
         "\"pg_catalog\".\"pg_read_file\""},
        {"pg_catalog.upper(NOME) = 'A'", "pg_catalog.upper"},
        {"CODIGO IN (SELECT 1 FROM Pg_Authid)", "Pg_Authid"},
        {"EXISTS (SELECT 1 FROM information_schema.tables)", "information_schema.tables"},
        {"pg_sleep /* pausa */ (10) IS NULL", "pg_sleep"},
        {"set_config\n-- fim\n('a', 'b', false) IS NULL", "set_config"},
        {"lower/**/(NOME) = 'a' and Upper\n(NOME) = 'A'", ""},
        // Only a to z fold: the long s makes no SUBSTR for the engine.
        {"\u017Fubstr(NOME, 1) = 'a'", "\u017Fubstr"},
        // A "(" that no name opens: after a literal, or a sign the server reads into a name.
        {"NOME = 'a' OR 'x'(1) IS NULL", "'x'("},
        {"NOME = \u2026(1)", "\u2026("},
        // The server nests block comments: here it would read the literal's tail as code.
        {"NOME = 'a' /* /* */ '*/ OR set_config('a', 'b', false) IS NULL --'", "/*"},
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
