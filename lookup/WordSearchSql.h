#pragma once

#include <QString>
#include <QStringList>

namespace norva::lookup {

// The SQL the word-search dialogs write around a caller's statement: the comment markers after
// which the WHERE and ORDER BY lines go, the predicate for an operator and a word, and the case
// modes. Every text that comes from the user reaches the statement as a quoted literal or a
// quoted identifier, never as SQL of its own.
class WordSearchSql {
public:
    enum class CaseMode { Upper, Lower, Identical };

    static const QString kWhereMarker;
    static const QString kOrderMarker;

    // A double-quoted identifier, inner double quotes doubled.
    static QString quotedIdentifier(const QString& name);
    // An SQL string literal, inner apostrophes doubled.
    static QString literal(const QString& text);
    // Blanks and control characters off both ends.
    static QString trimmed(const QString& text);
    // Only the letters a to z (A to Z) change; accented letters stay as typed.
    static QString asciiUpper(QString text);
    static QString asciiLower(QString text);

    // The predicate for an operator item and a word: LIKE with a pattern for "Contendo",
    // "Iniciado" and "Finalizado", otherwise the operator and the word's literal.
    static QString predicado(const QString& operador, const QString& valor);
    // "WHERE " with the column and the predicate of the word. Upper and Lower compare both,
    // in the engine, cased and with their accents taken off: "sao", "São" and "SÃO" find "SÃO
    // PAULO" and "São Paulo". Identical compares the column as it is with the word as typed.
    static QString whereLine(CaseMode mode, const QString& column, const QString& operador,
                             const QString& word);

    // The caller's statement wrapped as a derived table, with both markers after it.
    static QStringList wrapped(const QString& head, const QString& sql, const QString& tail);
    // Puts `where` after the last WHERE marker, in place of the WHERE line of a previous search;
    // the ORDER BY marker and its line stay.
    static void replaceWhereLine(QStringList& lines, const QString& where);
    // Drops everything from the last ORDER BY marker and ends the statement with the marker and
    // an ascending ORDER BY on the column.
    static void replaceOrderLine(QStringList& lines, const QString& column);
};

} // namespace norva::lookup
