#pragma once

#include "platform/db/SqlDialect.h"
#include "platform/db/SqlExpressionRewriter.h"
#include "platform/db/SqlToken.h"
#include "platform/db/SqlTranslator.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace norva::platform::db {

// Rewrites one statement (a range of tokens) for an engine, in a single pass; names of the host
// schemas, packages and sequences are looked up as they pass.
class SqlStatementTranslator {
public:
    SqlStatementTranslator(const SqlDialect& dialect, QStringView sql,
                           const std::vector<SqlToken>& tokens, const QStringList& paramNames);

    TranslatedStatement translate(int begin, int end);

    // The keywords the translator tells apart; everything else is None.
    enum class Kw : unsigned char {
        None,
        Select,
        With,
        From,
        Join,
        Where,
        Group,
        Order,
        Having,
        Connect,
        Start,
        Union,
        Minus,
        Intersect,
        Except,
        Delete,
        Update,
        Insert,
        Merge,
        Into,
        Set,
        As,
        On,
        Using,
        Inner,
        Left,
        Right,
        Full,
        Cross,
        Natural,
        Outer,
        Returning,
        Values,
        Sysdate,
        Nextval,
        Currval,
        Limit,
        Fetch,
        Offset,
        For,
        Window,
        Begin,
        End,
        Declare,
        Null,
        Role,
        Identified,
        By,
    };
    // The keyword of token `index` (None for anything but an unquoted keyword).
    Kw keyword(int index);
    int nextSignificant(int index, int end) const;
    // Index of the marker's entry in the parameter list; throws when it is not there.
    int paramSlot(int index) const;

private:
    enum class Prev : unsigned char { Other, From, Join, FromComma, DmlTarget, Into };
    struct Frame {
        bool fromList = false;
        bool derived = false;
    };

    QStringView text(int index) const;
    bool isOperator(int index, char16_t c) const;
    bool isName(int index) const;
    // Unquoted names upper-cased, quoted names without their quotes.
    QString partName(int index) const;
    void appendPart(int index);
    void appendMarker(int index);
    bool aliasFollows(int index);
    void endFromList();
    // Handles the name starting at `index` (with its dotted parts); returns the last index used.
    int handleName(int index);
    void appendRoutine(const QString& schema, const QString& package, const QString& member,
                       int last);
    void appendSequence(const QString& name, bool next);
    // Writes token `index` (and the tokens a name takes with it) with the edits of the
    // expression rewriter around it; returns the last index used.
    int emit(int index);
    int emitToken(int index);

    const SqlDialect& m_d;
    const SqlSemanticRules& m_rules;
    SqlExpressionRewriter m_rewriter;
    QStringView m_sql;
    const std::vector<SqlToken>& m_tokens;
    const QStringList& m_params;
    int m_end = 0;
    QString m_out;
    QList<int> m_slots;
    std::vector<Frame> m_frames;
    Prev m_prev = Prev::Other;
    Kw m_statement = Kw::None;
    int m_markers = 0;
    int m_derivedAliases = 0;
    QString m_word; // upper-case spelling of the last keyword looked at
};

} // namespace norva::platform::db
