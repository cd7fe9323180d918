/*
 * Checks how SQL text is cut into tokens and how parameter names are drawn from it; no database is
 * involved. The helper kinds() turns a token list into one readable line, which the first test
 * compares row by row. The others look at the list itself: its spans must cover the input, and
 * text left open must come back as an error in the list.
 */
#include "platform/sql/SqlTokenizer.h"
#include "platform/sql/SqlParams.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace norva::platform::db;

namespace {

QString kinds(const QString& sql) {
    // Indexed by int(t.kind), so the order has to match the enumerators of SqlTokenKind; a kind
    // inserted in the middle would shift the labels after it.
    static const char* names[] = {"ws", "line", "block", "id", "qid", "str", "num", "param", "op"};
    const SqlTokenList list = SqlTokenizer::tokenize(sql);
    QStringList out;
    for (const SqlToken& t : list.tokens) {
        if (t.kind == SqlTokenKind::Whitespace)
            continue;
        out << QStringLiteral("%1:%2").arg(QLatin1String(names[int(t.kind)]),
                                           sql.mid(t.begin, t.length));
    }
    return out.join(u' ');
}

} // namespace

TEST(SqlTokenizer, SplitsEveryKindOfToken) {
    struct Case {
        const char* sql;
        // Whitespace is left out, and a label's colon stands before the token's own text, so ":p1"
        // shows as "param::p1" and "::" as "op:::".
        const char* tokens;
    } cases[] = {
        {"select a.b, \"Cód\" from t", "id:select id:a op:. id:b op:, qid:\"Cód\" id:from id:t"},
        {"x = 'it''s' || :p1", "id:x op:= str:'it''s' op:|| param::p1"},
        {"a<>b!=c<=d>=e", "id:a op:<> id:b op:!= id:c op:<= id:d op:>= id:e"},
        {"1 1.5 .5 2e3 3.e", "num:1 num:1.5 num:.5 num:2e3 num:3. id:e"},
        {"-- fim :x\nb", "line:-- fim :x id:b"},
        {"/* Clausula WHERE */ WHERE", "block:/* Clausula WHERE */ id:WHERE"},
        {"x::int, y := :2", "id:x op::: id:int op:, id:y op::= param::2"},
        {"s$1#x", "id:s$1#x"},
        {"\"a\"\"b\"", "qid:\"a\"\"b\""},
        {"São", "id:São"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kinds(QString::fromUtf8(c.sql)), QString::fromUtf8(c.tokens)) << c.sql;
}

TEST(SqlTokenizer, TokensCoverTheTextExactly) {
    const QString sql = QStringLiteral("SELECT /*x*/ 'a' \"B\" -- c\n :d, 1.5e-3 FROM t;");
    const SqlTokenList list = SqlTokenizer::tokenize(sql);
    ASSERT_TRUE(list.ok());
    QString rebuilt;
    // Whitespace and comments count here: a gap or an overlap between spans would change the
    // rebuilt text.
    for (const SqlToken& t : list.tokens)
        rebuilt += sql.mid(t.begin, t.length);
    EXPECT_EQ(rebuilt, sql);
}

TEST(SqlTokenizer, ReportsUnterminatedText) {
    // In the last row the doubled quote is an escaped one, so the literal is still open at the
    // end.
    for (const char* sql : {"select 'abc", "select \"abc", "select /* abc", "x = 'a''"}) {
        const SqlTokenList list = SqlTokenizer::tokenize(QString::fromUtf8(sql));
        EXPECT_FALSE(list.ok()) << sql;
        EXPECT_FALSE(list.error.isEmpty()) << sql;
    }
}

TEST(ParseParamNames, FindsParametersOutsideLiteralsAndComments) {
    struct Case {
        const char* sql;
        // In order of first appearance, compared without case and keeping the first spelling: :a,
        // :B, :A give a and B.
        QStringList names;
    } cases[] = {
        {"select * from t where a = :a and b = :B and c = :A", {"a", "B"}},
        {"where x = ':no' and \"y:no\" = :yes", {"yes"}},
        {"/* :no */ select :one -- :no\n from dual", {"one"}},
        {"select x::int, :=, :1, :2, :1 from dual", {"1", "2"}},
        {"SELECT * FROM ( x )\n WHERE K = :pChaveUnica", {"pChaveUnica"}},
        {"BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;", {"empresa"}},
        {"insert into t values (:A_B, :c$d, :e#f)", {"A_B", "c$d", "e#f"}},
        {"select ':x", {}},
        {"select 'it''s :no' from dual where :ok = 1", {"ok"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseParamNames(QString::fromUtf8(c.sql)), c.names) << c.sql;
}
