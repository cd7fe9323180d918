#pragma once

#include <QString>
#include <QStringList>

namespace norva::framework {

// The small pieces of SQL text that the filter dialog and the list screens compose from what the
// user picks or types: quoted names and literals, the order list kept as comma text, and the
// check that a composed statement is still one statement.
class FiltroSql {
public:
    // A name between double quotes, a double quote inside it doubled.
    static QString quotedIdentifier(const QString& name);
    // A text between single quotes, an apostrophe inside it doubled (d'Água -> 'd''Água').
    static QString quotedLiteral(const QString& text);

    // Entries separated by commas; an entry holding a blank, a comma or a double quote goes
    // between double quotes with its own double quotes doubled. fromCommaText() reads it back
    // (and reads a lone quoted name such as "NOME" as the bare name).
    static QString commaText(const QStringList& entries);
    static QStringList fromCommaText(const QString& text);

    // The text after "order by" for entries of the order list (a field name, optionally followed
    // by " desc"): a descending field, and a field whose name is not a plain name, between double
    // quotes; plain ascending names as they are.
    static QString orderText(const QStringList& entries);
    // The entry's field name without a trailing " desc"; `descending` tells whether it had one.
    static QString orderField(const QString& entry, bool* descending = nullptr);

    // True when the text is one statement: no ";" outside literals, quoted names and comments,
    // and nothing left open at its end.
    static bool isSingleStatement(const QString& sql);
    // The condition ready for more text after it: a line break ends it when its last line is a
    // "--" comment, which would otherwise swallow what follows.
    static QString closedCondition(const QString& condition);
    // Where the last comment that is exactly `marker` starts, outside literals and quoted names;
    // -1 when there is none.
    static qsizetype markerAt(const QString& sql, const QString& marker);
};

} // namespace norva::framework
