/*
 * Detects that a row has changed in the database since the dataset read it. verify() takes the
 * table and WHERE clause out of the update statement with target(), selects the row again under a
 * lock, and compares it column by column with the original values through sameValue(). A missing
 * row or a differing column throws; a statement that target() cannot take apart passes unchecked.
 */
#include "platform/dataset/ChangeCheck.h"

#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/UpdateSql.h"
#include "platform/sql/SqlError.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace norva::platform::db {

namespace {

// Index of the first WHERE outside brackets, literals and quoted names; -1 when there is none.
qsizetype topLevelWhere(const QString& s) {
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!quote.isNull()) {
            // A doubled quote inside a literal closes it here and opens it again on the next
            // character, so 'it''s' is still skipped whole.
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && (c == u'W' || c == u'w') &&
                   s.mid(i, 5).compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0 &&
                   (i == 0 || !s.at(i - 1).isLetterOrNumber()) &&
                   (i + 5 >= s.size() || !s.at(i + 5).isLetterOrNumber())) {
            // The neighbouring characters were checked so that a longer word such as SOMEWHERE
            // does not match.
            return i;
        }
    }
    return -1;
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

bool ChangeCheck::target(const QString& statement, QString* table, QString* where) {
    static const QRegularExpression head(
        QStringLiteral("^\\s*(?:UPDATE\\s+([\\w.$#\"]+)(?:\\s+\\w+)?\\s+SET\\b|"
                       "DELETE\\s+(?:FROM\\s+)?([\\w.$#\"]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(statement);
    if (!m.hasMatch())
        return false;
    // The search starts after the head, so its offset is added back. In "DELETE FROM t WHERE id =
    // :id" the head ends at 13 and WHERE is 1 further; 13 + 1 + 5 letters gives 19, and the
    // trimmed rest is "id = :id".
    const qsizetype at = topLevelWhere(statement.mid(m.capturedEnd()));
    if (at < 0)
        return false;
    *table = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    *where = statement.mid(m.capturedEnd() + at + 5).trimmed();
    return !where->isEmpty();
}

bool ChangeCheck::sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // One numeric side is enough, so 5 equals the text "5". When the other side does not convert,
    // the comparison falls through to bytes or text.
    if (isNumber(a) || isNumber(b)) {
        bool okA = false;
        bool okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (okA && okB)
            return std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)});
    }
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return Field::textOf(a) == Field::textOf(b);
}

void ChangeCheck::verify(const QStringList& statement, Query& dataSet,
                         const QVector<QVariant>& original) {
    QString table;
    QString where;
    if (!target(statement.join(QLatin1Char('\n')), &table, &where))
        return;
    Query current;
    current.setDatabaseName(dataSet.databaseName());
    current.setSql({QStringLiteral("SELECT * FROM ") + table, QStringLiteral("WHERE ") + where});
    current.setLockRows(true);
    // The values as read are passed for both rows, so the row is looked for under its old key even
    // when the user has edited the key.
    UpdateSql::bindParams(current, dataSet, original, original, QStringLiteral("verificação"));
    current.open();
    if (current.isEmpty())
        throw SqlError(QStringLiteral("O registro foi excluído por outro usuário depois de ser "
                                      "lido. Suas alterações não foram gravadas e continuam na "
                                      "tela."));
    for (int c = 0; c < current.fieldCount(); ++c) {
        const Field* mine = dataSet.findField(current.field(c).fieldName());
        if (!mine)
            continue; // a column the dataset did not read
        // Each column that both sides have is compared, not just those the user edited, so another
        // user's change to an untouched column is refused too.
        if (!sameValue(original.value(mine->index()), current.field(c).value()))
            throw SqlError(QStringLiteral("O registro foi alterado por outro usuário depois de "
                                          "ser lido. Suas alterações não foram gravadas e "
                                          "continuam na tela; feche a tela sem gravar e abra-a "
                                          "de novo para ver os dados atuais."));
    }
}

} // namespace norva::platform::db
