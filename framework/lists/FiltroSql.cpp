/*
 * Builds and inspects pieces of SQL text for filters: quoted names and literals, comma-separated
 * lists and order terms. Where a whole statement or condition is examined, it is split into tokens
 * first, so that a semicolon or comment mark inside a literal is not mistaken for a real one.
 */
#include "framework/lists/FiltroSql.h"

#include "platform/sql/SqlTokenizer.h"

namespace norva::framework {

namespace {

// The leading space keeps a name that merely ends in these letters, such as "codesc", from losing
// them.
const QString kDesc = QStringLiteral(" desc");

bool isPlainName(const QString& name) {
    using platform::db::SqlTokenizer;
    if (name.isEmpty() || !SqlTokenizer::isIdentifierStart(name.front()))
        return false;
    for (const QChar c : name)
        if (!SqlTokenizer::isIdentifierPart(c))
            return false;
    return true;
}

bool needsQuotes(const QString& entry) {
    for (const QChar c : entry)
        if (c.isSpace() || c == u',' || c == u'"' || c.unicode() < 32)
            return true;
    return false;
}

} // namespace

QString FiltroSql::quotedIdentifier(const QString& name) {
    QString inner = name;
    // Doubling the inner quotes keeps them from closing the name: a"b becomes "a""b".
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString FiltroSql::quotedLiteral(const QString& text) {
    QString inner = text;
    inner.replace(QStringLiteral("'"), QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

// Quotes an entry only where fromCommaText would otherwise split or misread it: "Ana" stays bare,
// while "Silva, Ana" is quoted and keeps its comma.
QString FiltroSql::commaText(const QStringList& entries) {
    QStringList parts;
    parts.reserve(entries.size());
    for (const QString& e : entries)
        parts << (needsQuotes(e) ? quotedIdentifier(e) : e);
    return parts.join(u',');
}

QStringList FiltroSql::fromCommaText(const QString& text) {
    QStringList out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text.at(i).isSpace())
        ++i;
    while (i < n) {
        QString entry;
        if (text.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'"') {
                    // Two quotes in a row stand for one inside the entry; a single one closes it.
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        entry += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                entry += text.at(i++);
            }
            // Text after the closing quote up to the separator belongs to the entry.
            while (i < n && text.at(i) != u',')
                entry += text.at(i++);
        } else {
            while (i < n && text.at(i) != u',')
                entry += text.at(i++);
        }
        out << entry.trimmed();
        if (i < n && text.at(i) == u',')
            ++i;
        while (i < n && text.at(i).isSpace())
            ++i;
    }
    // Empty entries are dropped, so "a,,b" gives a and b.
    out.removeAll(QString());
    return out;
}

QString FiltroSql::orderField(const QString& entry, bool* descending) {
    const QString e = entry.trimmed();
    const bool desc = e.endsWith(kDesc, Qt::CaseInsensitive) && e.size() > kDesc.size();
    // Callers that do not need the direction may pass null.
    if (descending)
        *descending = desc;
    return desc ? e.left(e.size() - kDesc.size()).trimmed() : e;
}

QString FiltroSql::orderText(const QStringList& entries) {
    QStringList terms;
    for (const QString& entry : entries) {
        bool desc = false;
        const QString name = orderField(entry, &desc);
        if (name.isEmpty())
            continue;
        const bool quoted = name.size() >= 2 && name.front() == u'"' && name.back() == u'"';
        // Names already quoted stay as they are. The entries nome, valor total and data desc give
        // nome,"valor total","data" desc.
        QString term = quoted || (!desc && isPlainName(name)) ? name : quotedIdentifier(name);
        if (desc)
            term += kDesc;
        terms << term;
    }
    return terms.join(u',');
}

bool FiltroSql::isSingleStatement(const QString& sql) {
    using namespace norva::platform::db;
    const SqlTokenList list = SqlTokenizer::tokenize(sql);
    if (!list.ok())
        return false;
    // A semicolon at the very end is refused too, as is text that does not tokenize.
    for (const SqlToken& t : list.tokens)
        if (t.kind == SqlTokenKind::Operator && t.length == 1 && sql.at(t.begin) == u';')
            return false;
    return true;
}

QString FiltroSql::closedCondition(const QString& condition) {
    using namespace norva::platform::db;
    QString text = condition;
    const SqlTokenList list = SqlTokenizer::tokenize(text);
    // Without the newline, SQL appended after the condition, such as a closing parenthesis, would
    // become part of its last comment.
    if (!list.tokens.empty() && list.tokens.back().kind == SqlTokenKind::LineComment)
        text += u'\n';
    return text;
}

qsizetype FiltroSql::markerAt(const QString& sql, const QString& marker) {
    using namespace norva::platform::db;
    const SqlTokenList list = SqlTokenizer::tokenize(sql);
    // Searches from the end, so the last match wins. The marker must equal the whole comment,
    // delimiters included; -1 means there is none.
    for (auto t = list.tokens.rbegin(); t != list.tokens.rend(); ++t)
        if (t->kind == SqlTokenKind::BlockComment &&
            QStringView(sql).mid(t->begin, t->length) == marker)
            return t->begin;
    return -1;
}

} // namespace norva::framework
