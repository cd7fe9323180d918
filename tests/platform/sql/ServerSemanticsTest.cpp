// The server's documented results for the expression forms the module's statements and the
// filter and lookup dialogs produce, run through the module's query on every engine. A new rule
// is one row: the expression (or a whole statement) and the value the server gives, or the
// construct the statement must be refused for.
#include "tests/support/EngineDatabase.h"
#include "tests/support/QStringPrinter.h"

#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/sql/SqlError.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cmath>

using namespace norva::platform::db;
using norva::testsupport::EngineDatabase;
using norva::testsupport::TestEngine;

namespace {

enum class Expect { Text, Number, Date, Null, Fails, Refused };

struct Case {
    const char* expression; // a SELECT on its own, or an expression read FROM DUAL
    Expect expect;
    const char* value; // text, number, 'yyyy-MM-dd HH:mm:ss', or what a refusal names
};

// What the server gives (its documentation's results; the session's date format DD/MM/YYYY).
const Case kCases[] = {
    // Concatenation: NULL counts as empty text; numbers and dates become their text.
    {"'a' || NULL || 'b'", Expect::Text, "ab"},
    {"NULL || NULL", Expect::Null, ""},
    {"'a' || ''", Expect::Text, "a"},
    {"'n' || 7", Expect::Text, "n7"},
    {"'n' || 3.5 || '/' || 0.5", Expect::Text, "n3.5/.5"},
    {"'dia ' || TO_DATE('02/01/2024', 'DD/MM/YYYY')", Expect::Text, "dia 02/01/2024"},
    {"1 + 2 || 'x'", Expect::Text, "3x"},
    {"'x' || 2 * 3", Expect::Text, "x6"},
    // Division is exact.
    {"7 / 2", Expect::Number, "3.5"},
    {"6 / 3", Expect::Number, "2"},
    {"-7 / 2", Expect::Number, "-3.5"},
    {"2 * 3 / 4", Expect::Number, "1.5"},
    {"1 / 4 / 2", Expect::Number, "0.125"},
    {"7 / NULL", Expect::Null, ""},
    {"1 / 0", Expect::Fails, ""},
    // Dates and numbers of days.
    {"TO_DATE('02/01/2024', 'DD/MM/YYYY') - 1", Expect::Date, "2024-01-01 00:00:00"},
    {"TO_DATE('02/01/2024', 'DD/MM/YYYY') + 0.5", Expect::Date, "2024-01-02 12:00:00"},
    {"1 + TO_DATE('31/12/2023', 'DD/MM/YYYY')", Expect::Date, "2024-01-01 00:00:00"},
    {"TO_DATE('10/01/2024', 'DD/MM/YYYY') - TO_DATE('01/01/2024', 'DD/MM/YYYY')", Expect::Number,
     "9"},
    {"TO_DATE('01/01/2024 18:00', 'DD/MM/YYYY HH24:MI') - TO_DATE('01/01/2024', 'DD/MM/YYYY')",
     Expect::Number, "0.75"},
    {"CASE WHEN TO_DATE('01/01/2024', 'DD/MM/YYYY') + 20 > TO_DATE('15/01/2024', 'DD/MM/YYYY') "
     "THEN 'sim' ELSE 'não' END",
     Expect::Text, "sim"},
    {"CASE WHEN TO_DATE('01/01/2024', 'DD/MM/YYYY') + 20 > TO_DATE('01/02/2024', 'DD/MM/YYYY') "
     "THEN 'sim' ELSE 'não' END",
     Expect::Text, "não"},
    {"CASE WHEN TO_DATE('05/03/2024', 'DD/MM/YYYY') = '05/03/2024' THEN 1 ELSE 0 END",
     Expect::Number, "1"},
    {"TO_DATE('02-01-2024', 'DD/MM/YYYY')", Expect::Date, "2024-01-02 00:00:00"},
    {"TO_DATE('02.01.2024 10:30', 'DD-MM-YYYY HH24:MI')", Expect::Date, "2024-01-02 10:30:00"},
    {"TO_DATE(NULL, 'DD/MM/YYYY')", Expect::Null, ""},
    {"TO_DATE('31/13/2023', 'DD/MM/YYYY')", Expect::Fails, ""},
    // UPPER, LOWER and LIKE over numbers and dates work on their text; LIKE has no escape
    // character unless ESCAPE names one.
    {"UPPER(4106902)", Expect::Text, "4106902"},
    {"LOWER(TO_DATE('02/01/2024', 'DD/MM/YYYY'))", Expect::Text, "02/01/2024"},
    {"CASE WHEN 4106902 LIKE '%069%' THEN 1 ELSE 0 END", Expect::Number, "1"},
    {"CASE WHEN TO_DATE('02/01/2024', 'DD/MM/YYYY') LIKE '%/01/2024' THEN 1 ELSE 0 END",
     Expect::Number, "1"},
    {"CASE WHEN 'a\\b' LIKE 'a\\b' THEN 1 ELSE 0 END", Expect::Number, "1"},
    {"CASE WHEN 'a_b' LIKE 'a\\_b' ESCAPE '\\' THEN 1 ELSE 0 END", Expect::Number, "1"},
    {"CASE WHEN 'axb' LIKE 'a\\_b' ESCAPE '\\' THEN 1 ELSE 0 END", Expect::Number, "0"},
    {"CASE WHEN 'axb' NOT LIKE 'a_b' THEN 1 ELSE 0 END", Expect::Number, "0"},
    {"CASE WHEN NULL LIKE '%' THEN 1 ELSE 0 END", Expect::Number, "0"},
    {"UPPER(NULL)", Expect::Null, ""},
    // The empty text is NULL.
    {"CASE WHEN '' IS NULL THEN 1 ELSE 0 END", Expect::Number, "1"},
    {"NVL('', 'vazio')", Expect::Text, "vazio"},
    {"LENGTH('')", Expect::Null, ""},
    // NULL through functions and operators; NVL.
    {"NVL(NULL, 5)", Expect::Number, "5"},
    {"NULL + 1", Expect::Null, ""},
    {"SUBSTR(NULL, 1)", Expect::Null, ""},
    // Text read as a number where the other operand is one.
    {"'3' + 4", Expect::Number, "7"},
    {"CASE WHEN 10 > '9' THEN 1 ELSE 0 END", Expect::Number, "1"},
    {"CASE WHEN '10' > '9' THEN 1 ELSE 0 END", Expect::Number, "0"},
    // SUBSTR, INSTR, LENGTH at the edges.
    {"SUBSTR('abcdef', -3, 2)", Expect::Text, "de"},
    {"SUBSTR('abc', 0, 1)", Expect::Text, "a"},
    {"SUBSTR('abc', 5)", Expect::Null, ""},
    {"SUBSTR('abc', 2, 0)", Expect::Null, ""},
    {"INSTR('abcabc', 'b')", Expect::Number, "2"},
    {"INSTR('abcabc', 'b', 3)", Expect::Number, "5"},
    {"INSTR('abcabc', 'b', 1, 2)", Expect::Number, "5"},
    {"INSTR('abcabc', 'b', -1)", Expect::Number, "5"},
    {"INSTR('abcabc', 'bc', -2, 2)", Expect::Number, "2"},
    {"INSTR('abc', 'z')", Expect::Number, "0"},
    {"LENGTH('ação')", Expect::Number, "4"},
    // TRANSLATE: a character of `from` past the end of `to` goes; a repeated one keeps its first
    // counterpart; an empty list is NULL.
    {"TRANSLATE('Jaraguá, Içara', 'áçÇ', 'acC')", Expect::Text, "Jaragua, Icara"},
    {"TRANSLATE('abcabc', 'ab', 'x')", Expect::Text, "xcxc"},
    {"TRANSLATE('aba', 'aa', 'xy')", Expect::Text, "xbx"},
    {"TRANSLATE('abc', 'a', '')", Expect::Null, ""},
    {"LENGTH(12345)", Expect::Number, "5"},
    // ROUND and TRUNC of numbers and dates.
    {"ROUND(2.5)", Expect::Number, "3"},
    {"ROUND(-2.5)", Expect::Number, "-3"},
    {"ROUND(1.235, 2)", Expect::Number, "1.24"},
    {"TRUNC(-1.7)", Expect::Number, "-1"},
    {"TRUNC(1.239, 2)", Expect::Number, "1.23"},
    {"TRUNC(TO_DATE('02/01/2024 15:30', 'DD/MM/YYYY HH24:MI'))", Expect::Date,
     "2024-01-02 00:00:00"},
    {"ROUND(TO_DATE('02/01/2024 15:30', 'DD/MM/YYYY HH24:MI'))", Expect::Date,
     "2024-01-03 00:00:00"},
    {"ROUND(TO_DATE('02/01/2024 11:59', 'DD/MM/YYYY HH24:MI'))", Expect::Date,
     "2024-01-02 00:00:00"},
    // Server constructs no engine rule gives their meaning: refused, naming the construct.
    {"DECODE(1, 1, 'a', 'b')", Expect::Refused, "DECODE"},
    {"SELECT 1 FROM DUAL A, DUAL B WHERE A.DUMMY = B.DUMMY(+)", Expect::Refused, "(+)"},
    {"SELECT ROWNUM FROM DUAL", Expect::Refused, "ROWNUM"},
    {"SELECT 1 FROM DUAL CONNECT BY 1 = 0", Expect::Refused, "CONNECT BY"},
};

QString normalised(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

class ServerSemantics : public ::testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override {
        NORVA_REQUIRE_ENGINE(GetParam());
        host = std::make_unique<EngineDatabase>(
            GetParam(), &norva::testsupport::DatabaseTemplate::hostSchema());
        db.setAliasName(QStringLiteral("Data_Base"));
        db.adoptHandle(host->handle());
    }
    void TearDown() override { db.close(); }

    std::unique_ptr<EngineDatabase> host;
    Database db;
};

INSTANTIATE_TEST_SUITE_P(Engines, ServerSemantics,
                         ::testing::ValuesIn(norva::testsupport::testEngines()),
                         norva::testsupport::engineName);

TEST_P(ServerSemantics, ExpressionsGiveTheServersResults) {
    for (const Case& c : kCases) {
        const QString expression = QString::fromUtf8(c.expression);
        const QString expected = QString::fromUtf8(c.value);
        SCOPED_TRACE(c.expression);
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(expression.startsWith(QLatin1String("SELECT "))
                         ? expression
                         : QStringLiteral("SELECT %1 RESULTADO FROM DUAL").arg(expression));
        QVariant value;
        try {
            q.open();
            value = q.field(0).value();
        } catch (const SqlError& e) {
            if (c.expect == Expect::Refused)
                EXPECT_TRUE(e.message().contains(expected) &&
                            e.message().contains(QStringLiteral("não suportado")))
                    << e.what();
            else
                EXPECT_EQ(c.expect, Expect::Fails) << e.what();
            continue;
        }
        switch (c.expect) {
        case Expect::Text:
            EXPECT_EQ(value.toString(), expected);
            break;
        case Expect::Number: {
            bool ok = false;
            const double got = value.toString().toDouble(&ok);
            EXPECT_TRUE(ok && std::fabs(got - expected.toDouble()) < 1e-9)
                << value.toString().toStdString();
            break;
        }
        case Expect::Date:
            EXPECT_EQ(normalised(value), expected);
            break;
        case Expect::Null:
            EXPECT_TRUE(value.isNull()) << value.toString().toStdString();
            break;
        case Expect::Fails:
        case Expect::Refused:
            ADD_FAILURE() << "ran, giving " << value.toString().toStdString();
            break;
        }
    }
}

// A position or count far past any text (1e20, an infinity) gives what one just past the end
// gives, with no undefined conversion on the way. SQLite only: there the functions are the
// module's own; PostgreSQL's refuse such a number as out of range.
TEST_P(ServerSemantics, PositionsFarPastAnyTextGiveWhatOneJustPastTheEndGives) {
    if (GetParam() != TestEngine::SQLite)
        GTEST_SKIP() << "PostgreSQL's own functions refuse the number";
    const struct {
        const char* expression;
        const char* value; // empty: NULL
    } cases[] = {
        {"SUBSTR('abc', 1e20)", ""},
        {"SUBSTR('abc', -1e20)", ""},
        {"SUBSTR('abc', 1e999)", ""},
        {"SUBSTR('abc', 2, 1e20)", "bc"},
        {"INSTR('abcabc', 'b', 1e20)", "0"},
        {"INSTR('abcabc', 'b', -1e20)", "0"},
        {"INSTR('abcabc', 'b', 1, 1e20)", "0"},
        {"INSTR('abcabc', 'b', -1e999)", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(
            QStringLiteral("SELECT %1 RESULTADO FROM DUAL").arg(QLatin1String(c.expression)));
        q.open();
        const QVariant v = q.field(0).value();
        if (*c.value == 0)
            EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
        else
            EXPECT_EQ(v.toString(), QString::fromUtf8(c.value));
    }
}

} // namespace
