/*
 * Compares the SQL text that WordSearchSql builds with expected strings; no database is opened.
 * The first test takes the predicate alone, the second the whole WHERE line with its case folding.
 * The third puts such lines into a wrapped statement and replaces them repeatedly, as a user
 * searching and sorting again would. Blanks and quotes count, because the comparisons are on exact
 * text.
 */
#include "lookup/WordSearchSql.h"

#include <gtest/gtest.h>

using norva::lookup::WordSearchSql;
using Mode = WordSearchSql::CaseMode;

namespace {

std::string s(const QString& q) {
    return q.toStdString();
}

TEST(WordSearchSqlTest, PredicateOfEachOperator) {
    const struct {
        const char* op;
        const char* word;
        // Each text ends with a blank that is part of the result. Blanks around the word are
        // trimmed, and an empty word keeps its wildcards, so Contendo gives '%%'.
        const char* expected;
    } cases[] = {
        {"Contendo", "", "LIKE '%%' "},
        {"Iniciado", "", "LIKE '%' "},
        {"Finalizado", "", "LIKE '%' "},
        {"Contendo", " \tSÃO\n ", "LIKE '%SÃO%' "},
        {"Iniciado", "abc", "LIKE 'abc%' "},
        {"Finalizado", "abc", "LIKE '%abc' "},
        {"=", "x", "= 'x' "},
        {"<>", "", "<> '' "},
        // An apostrophe stays inside the literal; % and _ are the user's wildcards.
        {"Contendo", "d'Água", "LIKE '%d''Água%' "},
        {"=", "'; DROP TABLE X; --", "= '''; DROP TABLE X; --' "},
        {"Iniciado", "5_%", "LIKE '5_%%' "},
        // The comparison is exact: another spelling is an operator of its own.
        {"contendo", "a", "contendo 'a' "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s(WordSearchSql::predicado(QString::fromUtf8(c.op), QString::fromUtf8(c.word))),
                  c.expected)
            << c.op << " " << c.word;
}

TEST(WordSearchSqlTest, CaseModesFoldBothSidesInTheEngine) {
    // The word reaches the engine as typed, inside the same expression as the column.
    const QString upper = WordSearchSql::whereLine(
        Mode::Upper, QStringLiteral("Cidade"), QStringLiteral("Contendo"), QStringLiteral("são"));
    EXPECT_TRUE(upper.startsWith(QStringLiteral("WHERE TRANSLATE(Upper(\"Cidade\"), 'ÀÁ")))
        << s(upper);
    // The word is still in lower case here: Upper and TRANSLATE wrap it just as they wrap the
    // column, so the engine folds both alike.
    EXPECT_TRUE(upper.contains(QStringLiteral(" LIKE TRANSLATE(Upper('%são%'), 'ÀÁ"))) << s(upper);
    const QString lower = WordSearchSql::whereLine(Mode::Lower, QStringLiteral("Cidade"),
                                                   QStringLiteral("<>"), QStringLiteral(" d'Á "));
    EXPECT_TRUE(lower.startsWith(QStringLiteral("WHERE TRANSLATE(Lower(\"Cidade\"), ")))
        << s(lower);
    EXPECT_TRUE(lower.contains(QStringLiteral(" <> TRANSLATE(Lower('d''Á'), "))) << s(lower);
    // Identical adds no function. The blanks in the column name are kept, unlike those around a
    // word, since they belong to the quoted identifier.
    EXPECT_EQ(s(WordSearchSql::whereLine(Mode::Identical, QStringLiteral(" UF "),
                                         QStringLiteral("="), QStringLiteral("Sp"))),
              "WHERE \" UF \" = 'Sp' ");
    // A column name cannot end its quotes.
    EXPECT_EQ(s(WordSearchSql::whereLine(Mode::Identical, QStringLiteral("a\"b"),
                                         QStringLiteral("="), QStringLiteral("1"))),
              "WHERE \"a\"\"b\" = '1' ");
}

TEST(WordSearchSqlTest, SearchAndOrderingReplaceOnlyTheirOwnLine) {
    QStringList lines =
        WordSearchSql::wrapped(QStringLiteral("SELECT * FROM ("),
                               QStringLiteral("select 1 a from dual"), QStringLiteral(")"));
    const QStringList base = lines;
    WordSearchSql::replaceWhereLine(lines, QStringLiteral("WHERE 1"));
    WordSearchSql::replaceOrderLine(lines, QStringLiteral("A"));
    WordSearchSql::replaceWhereLine(lines, QStringLiteral("WHERE 2"));
    WordSearchSql::replaceOrderLine(lines, QStringLiteral("B"));
    // Two searches and two orderings leave one line of each, right after its marker; WHERE 1 and
    // the ordering by A are gone.
    EXPECT_EQ(lines, (QStringList{base.at(0), base.at(1), base.at(2), WordSearchSql::kWhereMarker,
                                  QStringLiteral("WHERE 2"), WordSearchSql::kOrderMarker,
                                  QStringLiteral("ORDER BY \"B\"")}));

    // A searched word holding a marker's text stays a word: the next search and ordering still
    // replace their own lines.
    WordSearchSql::replaceWhereLine(
        lines, WordSearchSql::whereLine(WordSearchSql::CaseMode::Identical, QStringLiteral("A"),
                                        QStringLiteral("Contendo"),
                                        WordSearchSql::kOrderMarker + WordSearchSql::kWhereMarker));
    // The WHERE line now contains both marker texts, so a marker must be matched as a whole line.
    // Finding it inside a line would put this ordering in the wrong place.
    WordSearchSql::replaceOrderLine(lines, QStringLiteral("C"));
    WordSearchSql::replaceWhereLine(lines, QStringLiteral("WHERE 3"));
    EXPECT_EQ(lines, (QStringList{base.at(0), base.at(1), base.at(2), WordSearchSql::kWhereMarker,
                                  QStringLiteral("WHERE 3"), WordSearchSql::kOrderMarker,
                                  QStringLiteral("ORDER BY \"C\"")}));

    // A statement without markers keeps its own lines.
    QStringList bare{QStringLiteral("select 1 from dual")};
    // With no marker to find, the ordering goes to the end and the statement's line stays first.
    WordSearchSql::replaceOrderLine(bare, QStringLiteral("X"));
    EXPECT_EQ(bare.first(), QStringLiteral("select 1 from dual"));
    EXPECT_EQ(bare.last(), QStringLiteral("ORDER BY \"X\""));
}

} // namespace
