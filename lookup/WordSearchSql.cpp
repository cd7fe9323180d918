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

QString WordSearchSql::predicado(const QString& operador, const QString& valor) {
    const QString word = trimmed(valor);
    const QString percent = QStringLiteral("%");
    if (operador == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + literal(percent + word + percent) + QLatin1Char(' ');
    if (operador == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + literal(word + percent) + QLatin1Char(' ');
    if (operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + literal(percent + word) + QLatin1Char(' ');
    return operador + QLatin1Char(' ') + literal(word) + QLatin1Char(' ');
}

QString WordSearchSql::whereLine(CaseMode mode, const QString& column, const QString& operador,
                                 const QString& word) {
    QString expression = quotedIdentifier(column);
    QString value = word;
    switch (mode) {
    case CaseMode::Upper:
        expression = QStringLiteral("Upper(") + expression + QLatin1Char(')');
        value = asciiUpper(value);
        break;
    case CaseMode::Lower:
        expression = QStringLiteral("Lower(") + expression + QLatin1Char(')');
        value = asciiLower(value);
        break;
    case CaseMode::Identical:
        break;
    }
    return QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + predicado(operador, value);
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
