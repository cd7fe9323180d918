#pragma once

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlExpressionRewriter.h"
#include "platform/sql/SqlToken.h"
#include "platform/sql/SqlTranslator.h"
#include "platform/sql/SqlWordTable.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace norva::platform::db {

// Rewrites one statement (a range of tokens) for an engine, in a single pass; names of the host
// schemas, packages and sequences are looked up as they pass.
class SqlStatementTranslator {
public:
    SqlStatementTranslator(const SqlDialect& dialect, QStringView sql,
                           const std::vector<SqlToken>& tokens, const QStringList& paramNames);
    ~SqlStatementTranslator();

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

    struct Template;
    struct Tables;

    QStringView text(int index) const;
    // The number `table` gives the word, upper-cased as Oracle reads it; -1 when it has none.
    int lookUp(const SqlWordTable& table, QStringView word);
    bool isOperator(int index, char16_t c) const;
    bool isName(int index) const;
    // Unquoted names upper-cased, quoted names without their quotes.
    void partName(int index, QString& name) const;
    void appendPart(int index);
    void appendMarker(int index);
    bool aliasFollows(int index);
    void endFromList();
    // A name and its dotted parts (name, name.name, name.name.name): token indices.
    struct DottedName {
        int parts[4] = {};
        int count = 1;
        int last = 0;
        bool qualifier = false; // a "." follows the last part
        bool lastIsUnquoted = false;
    };
    // Handles the name starting at `index` (with its dotted parts); returns the last index used.
    int handleName(int index);
    // A name of one part: a keyword (which may change what follows), a function or a plain name.
    void singleName(int index, Prev prev);
    // Writes the engine's word for the one at `index` when `table` has one.
    bool renamed(const SqlWordTable& table, int index);
    // Notes what keyword `kw` starts; true when it also wrote it.
    bool noteKeyword(Kw kw, int index, Prev prev);
    // A name of several parts written otherwise than as it stands (a host schema's object or
    // routine, a sequence, a package member); false when it is written part by part.
    bool dottedName(const DottedName& name, Prev prev);
    bool hostSchemaName(const DottedName& name, Prev prev);
    void schemaObject(const DottedName& name, Prev prev);
    bool sequenceOrPackageMember(const DottedName& name);
    void appendRoutine(QStringView schema, QStringView package, QStringView member, int last);
    void appendSequence(QStringView name, bool next);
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
    const Tables& m_tables;
    int m_end = 0;
    QString m_out;
    QList<int> m_slots;
    std::vector<Frame> m_frames;
    Prev m_prev = Prev::Other;
    Kw m_statement = Kw::None;
    int m_markers = 0;
    int m_derivedAliases = 0;
    QString m_word;     // a name upper-cased beyond ASCII, for looking it up
    QString m_parts[3]; // the parts of a dotted name, as partName() gives them
};

} // namespace norva::platform::db
