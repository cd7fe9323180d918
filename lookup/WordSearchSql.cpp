#include "lookup/WordSearchSql.h"

#include "platform/sql/SqlTokenizer.h"

namespace norva::lookup {

const QString WordSearchSql::kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString WordSearchSql::kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");

QString WordSearchSql::quotedIdentifier(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString WordSearchSql::literal(const QString& text) {
    QString inner = text;
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString WordSearchSql::trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString WordSearchSql::asciiUpper(QString text) {
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return text;
}

QString WordSearchSql::asciiLower(QString text) {
    for (QChar& c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return text;
}

namespace {

// The comparison of a predicate: the operator ("LIKE" for the three word operators) and the
// literal of the word or of its pattern.
struct Comparison {
    QString operador;
    QString literal;
};

Comparison comparison(const QString& operador, const QString& valor) {
    const QString word = WordSearchSql::trimmed(valor);
    const QString percent = QStringLiteral("%");
    const QString like = QStringLiteral("LIKE");
    if (operador == QLatin1String("Contendo"))
        return {like, WordSearchSql::literal(percent + word + percent)};
    if (operador == QLatin1String("Iniciado"))
        return {like, WordSearchSql::literal(word + percent)};
    if (operador == QLatin1String("Finalizado"))
        return {like, WordSearchSql::literal(percent + word)};
    return {operador, WordSearchSql::literal(word)};
}

// The accented letters of the Latin alphabets a Brazilian address holds, each with its plain
// letter, both cases: the engine's own upper- or lower-casing may leave an accented letter in
// the other case (PostgreSQL under the C locale cases only A to Z).
struct Fold {
    QString from;
    QString to;
};

Fold makeFold(bool upper) {
    static const struct {
        const char16_t* accented;
        char16_t plain;
    } groups[] = {
        {u"ÀÁÂÃÄÅàáâãäå", u'a'}, {u"Çç", u'c'},           {u"ÈÉÊËèéêë", u'e'}, {u"ÌÍÎÏìíîï", u'i'},
        {u"Ññ", u'n'},           {u"ÒÓÔÕÖØòóôõöø", u'o'}, {u"ÙÚÛÜùúûü", u'u'}, {u"ÝŸýÿ", u'y'},
    };
    Fold fold;
    for (const auto& g : groups) {
        const QString accented = QString::fromUtf16(g.accented);
        fold.from += accented;
        fold.to += QString(accented.size(), QChar(upper ? char16_t(g.plain - 32) : g.plain));
    }
    return fold;
}

// The expression cased by the engine's own function, then stripped of its accents by
// TRANSLATE: the column and the word go through the same expression on the same engine, so
// "sao", "São" and "SÃO" compare alike whatever the engine's casing rules.
QString folded(bool upper, const QString& expression) {
    static const Fold upperFold = makeFold(true);
    static const Fold lowerFold = makeFold(false);
    const Fold& fold = upper ? upperFold : lowerFold;
    return QStringLiteral("TRANSLATE(") +
           (upper ? QStringLiteral("Upper(") : QStringLiteral("Lower(")) + expression +
           QStringLiteral("), ") + WordSearchSql::literal(fold.from) + QStringLiteral(", ") +
           WordSearchSql::literal(fold.to) + QLatin1Char(')');
}

} // namespace

QString WordSearchSql::predicado(const QString& operador, const QString& valor) {
    const Comparison c = comparison(operador, valor);
    return c.operador + QLatin1Char(' ') + c.literal + QLatin1Char(' ');
}

QString WordSearchSql::whereLine(CaseMode mode, const QString& column, const QString& operador,
                                 const QString& word) {
    const QString where = QStringLiteral("WHERE ");
    if (mode == CaseMode::Identical)
        return where + quotedIdentifier(column) + QLatin1Char(' ') + predicado(operador, word);
    const bool upper = mode == CaseMode::Upper;
    const Comparison c = comparison(operador, word);
    return where + folded(upper, quotedIdentifier(column)) + QLatin1Char(' ') + c.operador +
           QLatin1Char(' ') + folded(upper, c.literal) + QLatin1Char(' ');
}

QStringList WordSearchSql::wrapped(const QString& head, const QString& sql, const QString& tail) {
    return {head, sql, tail, kWhereMarker, kOrderMarker};
}

namespace {

// Whether the line holds the marker as the comment it is: a searched word may hold its text
// inside a literal.
bool holdsMarker(const QString& line, const QString& marker) {
    using namespace norva::platform::db;
    if (!line.contains(marker))
        return false;
    const SqlTokenList list = SqlTokenizer::tokenize(line);
    for (const SqlToken& t : list.tokens)
        if (t.kind == SqlTokenKind::BlockComment &&
            QStringView(line).mid(t.begin, t.length) == marker)
            return true;
    return false;
}

// -1 when no line holds the marker.
int lastLineWith(const QStringList& lines, const QString& marker) {
    int found = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (holdsMarker(lines.at(i), marker))
            found = i;
    return found;
}

} // namespace

void WordSearchSql::replaceWhereLine(QStringList& lines, const QString& where) {
    const int o = lastLineWith(lines, kOrderMarker);
    int w = lastLineWith(lines, kWhereMarker);
    // A statement that lost its markers still keeps every line of its own.
    if (w < 0)
        w = o >= 0 ? o : int(lines.size());
    if (o - w > 0)
        lines.remove(w, o - w);
    lines.insert(w, kWhereMarker);
    lines.insert(w + 1, where);
}

void WordSearchSql::replaceOrderLine(QStringList& lines, const QString& column) {
    int k = lastLineWith(lines, kOrderMarker);
    if (k < 0)
        k = int(lines.size());
    lines.resize(k);
    lines.append(kOrderMarker);
    lines.append(QStringLiteral("ORDER BY ") + quotedIdentifier(column));
}

} // namespace norva::lookup
