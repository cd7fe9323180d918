/*
 * Pins the text rules of the static FiltroSql helpers on plain strings: how names and literals are
 * quoted, how an order list is stored as comma text and turned into an order clause, and when a
 * text counts as one statement.
 */
#include "framework/lists/FiltroSql.h"

#include <gtest/gtest.h>

using norva::framework::FiltroSql;

TEST(FiltroSqlTest, QuotesNamesAndLiteralsDoublingTheirOwnQuotes) {
    EXPECT_EQ(FiltroSql::quotedIdentifier(QStringLiteral("NOME")), QStringLiteral("\"NOME\""));
    EXPECT_EQ(FiltroSql::quotedIdentifier(QStringLiteral("A\"B")), QStringLiteral("\"A\"\"B\""));
    EXPECT_EQ(FiltroSql::quotedLiteral(QStringLiteral("d'Água")), QStringLiteral("'d''Água'"));
}

TEST(FiltroSqlTest, OrderListRoundTripsAsCommaTextAndBecomesAnOrderClause) {
    const QStringList entries{QStringLiteral("CODIGO"), QStringLiteral("NOME desc"),
                              QStringLiteral("A\"B"), QStringLiteral("DATA EMISSAO")};
    const QString text = FiltroSql::commaText(entries);
    EXPECT_EQ(text, QStringLiteral("CODIGO,\"NOME desc\",\"A\"\"B\",\"DATA EMISSAO\""));
    EXPECT_EQ(FiltroSql::fromCommaText(text), entries);
    // Only the field name is quoted here: "NOME desc" is split before its direction, while "DATA
    // EMISSAO" ends in no direction and stays one name.
    EXPECT_EQ(FiltroSql::orderText(entries),
              QStringLiteral("CODIGO,\"NOME\" desc,\"A\"\"B\",\"DATA EMISSAO\""));
    // What a title click leaves behind reads back as the bare field.
    EXPECT_EQ(FiltroSql::fromCommaText(QStringLiteral("\"NOME\"")), QStringList{"NOME"});
    EXPECT_TRUE(FiltroSql::fromCommaText(QString()).isEmpty());
}

TEST(FiltroSqlTest, OneStatementOnly) {
    EXPECT_TRUE(FiltroSql::isSingleStatement(QStringLiteral("SELECT * FROM T WHERE A = ';'")));
    EXPECT_TRUE(FiltroSql::isSingleStatement(QStringLiteral("SELECT 1 FROM T /* ; */")));
    EXPECT_FALSE(FiltroSql::isSingleStatement(QStringLiteral("SELECT 1 FROM T; DELETE FROM T")));
    // The literal opened before x never closes, so the answer is false even without a semicolon.
    EXPECT_FALSE(FiltroSql::isSingleStatement(QStringLiteral("SELECT 1 FROM T WHERE A = 'x")));
}
