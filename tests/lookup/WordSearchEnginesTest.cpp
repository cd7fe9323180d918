// The lookups' and the filter's own statements on every engine: the case modes over a numeric
// and a date column and over accented names, a typed date compared with a date column, and the
// filter's TO_DATE and number terms.
#include "tests/support/EngineDatabase.h"
#include "tests/support/HostFixture.h"

#include "framework/lists/FiltroSql.h"
#include "lookup/WordSearchSql.h"
#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"

#include <gtest/gtest.h>

using namespace norva::platform::db;
using norva::framework::FiltroSql;
using norva::lookup::WordSearchSql;
using norva::testsupport::EngineDatabase;
using norva::testsupport::TestEngine;

namespace {

using Mode = WordSearchSql::CaseMode;

// The quoted aliases keep their mixed case, so the searches must name Chave and Data in exactly
// this spelling; DOCUMENTO has no alias.
const QString kCaller = QStringLiteral("SELECT CHAVE \"Chave\", DATA \"Data\", DOCUMENTO "
                                       "FROM NORVA_FIS.INCONSISTENCIA_PENDENTE");

class WordSearchEngines : public ::testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override {
        NORVA_REQUIRE_ENGINE(GetParam());
        host = std::make_unique<EngineDatabase>(GetParam(), &HostFixture::demoHost());
        // Queries find this connection by the alias, not by a pointer, so the name must match the
        // one given to setDatabaseName() in the inserts and in keys().
        db.setAliasName(QStringLiteral("Data_Base"));
        db.adoptHandle(host->handle());
        // The values tell the operators apart: 7 occurs in two keys, 8 ends only one, and two of
        // the dates share a month. The second date also has a time of day.
        for (const char* row : {"7, TO_DATE('05/03/2024', 'DD/MM/YYYY'), '123'",
                                "17, TO_DATE('20/03/2024 10:00', 'DD/MM/YYYY HH24:MI'), '456'",
                                "28, TO_DATE('01/04/2024', 'DD/MM/YYYY'), '789'"}) {
            Query insert;
            insert.setDatabaseName(QStringLiteral("Data_Base"));
            insert.setSqlText(QStringLiteral("INSERT INTO NORVA_FIS.INCONSISTENCIA_PENDENTE "
                                             "(CODIGO_EMPRESA, CHAVE, DATA, DOCUMENTO) VALUES (1, "
                                             "%1)")
                                  .arg(QString::fromUtf8(row)));
            insert.execSql();
        }
    }
    void TearDown() override { db.close(); }

    // The keys (first column) of the rows the statement returns, in order.
    QStringList keys(const QStringList& lines) {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql(lines);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out;
    }

    // Declared before db so that it is destroyed after it: db works on a handle that host
    // supplied.
    std::unique_ptr<EngineDatabase> host;
    Database db;
};

INSTANTIATE_TEST_SUITE_P(Engines, WordSearchEngines,
                         ::testing::ValuesIn(norva::testsupport::testEngines()),
                         norva::testsupport::engineName);

TEST_P(WordSearchEngines, SearchesNumericAndDateColumns) {
    struct Search {
        Mode mode;
        const char* column;
        const char* operador;
        const char* word;
        QStringList keys;
    };
    // The pattern operators see the column as text, while the others compare typed values. As
    // text, 7 would pass >= 17 and no date would come before 01/04/2024; compared as number and
    // date, the answers are 17 and 28, then 7 and 17. In the text form of a date the day comes
    // first, so 05/03 begins the date of key 7.
    const Search searches[] = {
        {Mode::Upper, "Chave", "Contendo", "7", {"7", "17"}},
        {Mode::Lower, "Chave", "Finalizado", "8", {"28"}},
        {Mode::Identical, "Chave", ">=", "17", {"17", "28"}},
        {Mode::Identical, "Chave", "=", "7", {"7"}},
        {Mode::Upper, "Data", "Contendo", "/03/2024", {"7", "17"}},
        {Mode::Lower, "Data", "Iniciado", "05/03", {"7"}},
        {Mode::Identical, "Data", "=", "05/03/2024", {"7"}},
        {Mode::Identical, "Data", "<", "01/04/2024", {"7", "17"}},
        {Mode::Identical, "Data", "<>", "05/03/2024", {"17", "28"}},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(std::string(s.column) + " " + s.operador + " " + s.word);
        // The caller's statement becomes an inner query, so its aliases serve as column names for
        // the where and order lines set afterwards.
        QStringList lines =
            WordSearchSql::wrapped(QStringLiteral("SELECT * FROM ("), kCaller, QStringLiteral(")"));
        WordSearchSql::replaceWhereLine(
            lines,
            WordSearchSql::whereLine(s.mode, QString::fromUtf8(s.column),
                                     QString::fromUtf8(s.operador), QString::fromUtf8(s.word)));
        // The comparison with the expected keys depends on order. Chave sorts as a number, 7
        // before 17, where text would put 17 first.
        WordSearchSql::replaceOrderLine(lines, QStringLiteral("Chave"));
        EXPECT_EQ(keys(lines), s.keys);
    }
}

TEST_P(WordSearchEngines, CaseModesIgnoreAccentsAndCase) {
    // These rows join the three from SetUp(), whose documents are digits only and so match none of
    // the words below.
    for (const char* row :
         {"101, 'SÃO PAULO'", "102, 'São Paulo'", "103, 'Ibirité'", "104, 'Goiânia'",
          "105, 'Jaraguá do Sul'", "106, 'Foz do Iguaçu'", "107, 'Osasco'"}) {
        Query insert;
        insert.setDatabaseName(QStringLiteral("Data_Base"));
        insert.setSqlText(QStringLiteral("INSERT INTO NORVA_FIS.INCONSISTENCIA_PENDENTE "
                                         "(CODIGO_EMPRESA, CHAVE, DOCUMENTO) VALUES (1, %1)")
                              .arg(QString::fromUtf8(row)));
        insert.execSql();
    }
    const QStringList saoPaulo{"101", "102"};
    // Upper and Lower fold case and accents on both sides, so SAO, São and SÃO all find 101 and
    // 102. An underscore in the word still acts as a LIKE wildcard, which lets s_o p match both
    // rows. Folding does not loosen the rest: são josé finds nothing. Identical compares the
    // stored text, so São finds 102 but not the upper-case 101.
    const struct {
        Mode mode;
        const char* operador;
        const char* word;
        QStringList keys;
    } searches[] = {
        {Mode::Upper, "Contendo", "São", saoPaulo},
        {Mode::Upper, "Contendo", "SÃO", saoPaulo},
        {Mode::Upper, "Contendo", "SAO", saoPaulo},
        {Mode::Upper, "Iniciado", "sao", saoPaulo},
        {Mode::Upper, "=", "SÃO PAULO", saoPaulo},
        {Mode::Lower, "=", "sao paulo", saoPaulo},
        {Mode::Lower, "Contendo", "SÃO P", saoPaulo},
        {Mode::Upper, "Contendo", "ibirite", {"103"}},
        {Mode::Lower, "Finalizado", "IBIRITÉ", {"103"}},
        {Mode::Upper, "Contendo", "GOIANIA", {"104"}},
        {Mode::Lower, "Iniciado", "goiânia", {"104"}},
        {Mode::Upper, "Iniciado", "jaragua do", {"105"}},
        {Mode::Upper, "Finalizado", "iguacu", {"106"}},
        {Mode::Lower, "Contendo", "IGUAÇ", {"106"}},
        {Mode::Upper, "Contendo", "osasco", {"107"}},
        {Mode::Upper, "Contendo", "s_o p", saoPaulo},
        {Mode::Upper, "Contendo", "são josé", {}},
        // Identical stays exact.
        {Mode::Identical, "Contendo", "São", {"102"}},
        {Mode::Identical, "Contendo", "Sao", {}},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(std::string(s.operador) + " " + s.word);
        QStringList lines =
            WordSearchSql::wrapped(QStringLiteral("SELECT * FROM ("), kCaller, QStringLiteral(")"));
        WordSearchSql::replaceWhereLine(
            lines,
            WordSearchSql::whereLine(s.mode, QStringLiteral("DOCUMENTO"),
                                     QString::fromUtf8(s.operador), QString::fromUtf8(s.word)));
        WordSearchSql::replaceOrderLine(lines, QStringLiteral("Chave"));
        EXPECT_EQ(keys(lines), s.keys);
    }
}

TEST_P(WordSearchEngines, FilterTermsOnNumericAndDateColumns) {
    const QString data = FiltroSql::quotedIdentifier(QStringLiteral("DATA"));
    const QString chave = FiltroSql::quotedIdentifier(QStringLiteral("CHAVE"));
    const QString sql = QStringLiteral("SELECT CHAVE, DATA FROM NORVA_FIS.INCONSISTENCIA_PENDENTE");
    // March holds keys 7 and 17, and the term > 7 leaves 17. The masks use dashes where the dates
    // use slashes, and each engine has to accept that. The like terms need the number and the date
    // turned into text, the date with slashes. In '%8' the 8 belongs to the pattern: a single
    // arg() replaces only the lowest marker, %1, and a second call would consume %8.
    const struct {
        QString criterion;
        QStringList keys;
    } filters[] = {
        {QStringLiteral(" %1 BETWEEN TO_DATE('01/03/2024', 'DD-MM-YYYY') AND "
                        "TO_DATE('31/03/2024', 'DD-MM-YYYY') AND  %2 > 7")
             .arg(data, chave),
         {"17"}},
        {QStringLiteral(" %1 = TO_DATE('05/03/2024', 'DD-MM-YYYY')").arg(data), {"7"}},
        {QStringLiteral(" %1 like '%8'").arg(chave), {"28"}},
        {QStringLiteral(" %1 like '%/04/%'").arg(data), {"28"}},
    };
    for (const auto& f : filters) {
        SCOPED_TRACE(f.criterion.toStdString());
        // The inner statement exposes CHAVE and DATA through the derived table X, and the outer
        // where and order by refer to them there by their quoted names.
        EXPECT_EQ(
            keys({QStringLiteral("SELECT * FROM ( ") + sql + QStringLiteral(") X where (") +
                  f.criterion + QStringLiteral(")/* Clausula ORDER BY */ order by ") + chave}),
            f.keys);
    }
}

} // namespace
