/*
 * Rewrites one statement, given as tokens, into a dialect's SQL and records which parameter each
 * written marker stands for. translate() lets the expression rewriter work out its edits first,
 * then walks the tokens once; emit() puts the edits around what emitToken() writes, and names go
 * on to handleName(). What a name or parenthesis means depends on what came before it, so m_prev
 * remembers the last telling word and m_frames holds one entry per open parenthesis. Functions
 * that consume tokens return the index of the last one, and the loops step on from there.
 */
#include "platform/sql/SqlStatementTranslator.h"

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlHostCatalog.h"

#include <QMutex>

#include <memory>
#include <unordered_map>

namespace norva::platform::db {

namespace {

using Kw = SqlStatementTranslator::Kw;

// Besides the words noteKeyword() acts on, the table needs those that can follow a table or a
// derived table, such as LEFT, ON or SET: aliasFollows() takes an identifier missing from here for
// an alias.
const SqlWordTable& keywordTable() {
    static const SqlWordTable table({
        {QStringLiteral("SELECT"), int(Kw::Select)},
        {QStringLiteral("WITH"), int(Kw::With)},
        {QStringLiteral("FROM"), int(Kw::From)},
        {QStringLiteral("JOIN"), int(Kw::Join)},
        {QStringLiteral("WHERE"), int(Kw::Where)},
        {QStringLiteral("GROUP"), int(Kw::Group)},
        {QStringLiteral("ORDER"), int(Kw::Order)},
        {QStringLiteral("HAVING"), int(Kw::Having)},
        {QStringLiteral("CONNECT"), int(Kw::Connect)},
        {QStringLiteral("START"), int(Kw::Start)},
        {QStringLiteral("UNION"), int(Kw::Union)},
        {QStringLiteral("MINUS"), int(Kw::Minus)},
        {QStringLiteral("INTERSECT"), int(Kw::Intersect)},
        {QStringLiteral("EXCEPT"), int(Kw::Except)},
        {QStringLiteral("DELETE"), int(Kw::Delete)},
        {QStringLiteral("UPDATE"), int(Kw::Update)},
        {QStringLiteral("INSERT"), int(Kw::Insert)},
        {QStringLiteral("MERGE"), int(Kw::Merge)},
        {QStringLiteral("INTO"), int(Kw::Into)},
        {QStringLiteral("SET"), int(Kw::Set)},
        {QStringLiteral("AS"), int(Kw::As)},
        {QStringLiteral("ON"), int(Kw::On)},
        {QStringLiteral("USING"), int(Kw::Using)},
        {QStringLiteral("INNER"), int(Kw::Inner)},
        {QStringLiteral("LEFT"), int(Kw::Left)},
        {QStringLiteral("RIGHT"), int(Kw::Right)},
        {QStringLiteral("FULL"), int(Kw::Full)},
        {QStringLiteral("CROSS"), int(Kw::Cross)},
        {QStringLiteral("NATURAL"), int(Kw::Natural)},
        {QStringLiteral("OUTER"), int(Kw::Outer)},
        {QStringLiteral("RETURNING"), int(Kw::Returning)},
        {QStringLiteral("VALUES"), int(Kw::Values)},
        {QStringLiteral("SYSDATE"), int(Kw::Sysdate)},
        {QStringLiteral("NEXTVAL"), int(Kw::Nextval)},
        {QStringLiteral("CURRVAL"), int(Kw::Currval)},
        {QStringLiteral("LIMIT"), int(Kw::Limit)},
        {QStringLiteral("FETCH"), int(Kw::Fetch)},
        {QStringLiteral("OFFSET"), int(Kw::Offset)},
        {QStringLiteral("FOR"), int(Kw::For)},
        {QStringLiteral("WINDOW"), int(Kw::Window)},
        {QStringLiteral("BEGIN"), int(Kw::Begin)},
        {QStringLiteral("END"), int(Kw::End)},
        {QStringLiteral("DECLARE"), int(Kw::Declare)},
        {QStringLiteral("NULL"), int(Kw::Null)},
        {QStringLiteral("ROLE"), int(Kw::Role)},
        {QStringLiteral("IDENTIFIED"), int(Kw::Identified)},
        {QStringLiteral("BY"), int(Kw::By)},
    });
    return table;
}

// Oracle's own upper-casing of unquoted names; ASCII goes the short way.
void upperInto(QString& buffer, QStringView text) {
    // The conversion goes unit by unit, so the length never changes and a letter whose capital
    // form is longer, such as ß, stays as it is.
    buffer.resize(text.size());
    QChar* out = buffer.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 128)
            out[i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
        else
            out[i] = text[i].toUpper();
    }
}

// ORs the code units together, so the result stays below 128 exactly when no unit has a higher bit
// set. Empty text counts as ASCII.
bool isAscii(QStringView text) {
    char16_t any = 0;
    for (const QChar c : text)
        any |= c.unicode();
    return any < 128;
}

// `text` with every `quote` in it doubled, for writing inside a quoted name or literal.
void appendDoubled(QString& out, QStringView text, QChar quote) {
    // Copies up to and including a quote, then adds the second one: a"b becomes a""b.
    qsizetype from = 0;
    for (qsizetype i = text.indexOf(quote); i >= 0; i = text.indexOf(quote, from)) {
        out.append(text.mid(from, i + 1 - from));
        out.append(quote);
        from = i + 1;
    }
    out.append(text.mid(from));
}

} // namespace

// A dialect template cut once where QString::arg puts its arguments: templates are written on
// every open, and arg() reads the template again each time.
struct SqlStatementTranslator::Template {
    // "%1.%2" is cut into the texts "", "." and "" with the arguments 0 and 1. Placeholders may
    // come in another order or repeat: "%2.%1" gives the arguments 1 and 0.
    std::vector<QString> text; // one more than args
    std::vector<int> args;     // which argument follows text[i]
    bool byArg = false;        // the template holds the cutting markers itself: arg() fills it

    Template(const QString& tpl, int count)
        : m_tpl(tpl) {
        // The text list stays empty here, and append() reads its first entry, so callers must not
        // append a template the dialect leaves empty.
        if (tpl.isEmpty())
            return; // the dialect has no such thing; never written
        static const QString markers[3] = {QString(QChar(1)), QString(QChar(2)), QString(QChar(3))};
        for (const QChar c : tpl) {
            if (c.unicode() >= 1 && c.unicode() <= 3)
                byArg = true;
        }
        // Lets arg() itself place three control characters as markers, so the cut follows its
        // rules for numbering and repeated placeholders; the loop below then splits at them.
        const QString probe = count == 1   ? tpl.arg(markers[0])
                              : count == 2 ? tpl.arg(markers[0], markers[1])
                                           : tpl.arg(markers[0], markers[1], markers[2]);
        QString piece;
        for (const QChar c : probe) {
            if (c.unicode() >= 1 && c.unicode() <= 3) {
                text.push_back(piece);
                piece.clear();
                args.push_back(c.unicode() - 1);
            } else {
                piece.append(c);
            }
        }
        text.push_back(piece);
    }

    // Appends the template filled with `values`, each with `quote` doubled.
    void append(QString& out, std::initializer_list<QStringView> values, QChar quote) const {
        // The number of values must equal the count the template was built with, because the
        // stored arguments index straight into them.
        const QStringView* v = values.begin();
        // All values go to arg() in one call, so a value that itself contains %1 is not filled in
        // again.
        if (byArg) {
            QString d[3];
            for (qsizetype i = 0; i < qsizetype(values.size()); ++i)
                appendDoubled(d[i], v[i], quote);
            out.append(values.size() == 1   ? m_tpl.arg(d[0])
                       : values.size() == 2 ? m_tpl.arg(d[0], d[1])
                                            : m_tpl.arg(d[0], d[1], d[2]));
            return;
        }
        out.append(text[0]);
        for (size_t i = 0; i < args.size(); ++i) {
            appendDoubled(out, v[args[i]], quote);
            out.append(text[i + 1]);
        }
    }

private:
    QString m_tpl;
};

// What the translator reads from its dialect, in the form it is looked up in on every name: the
// renames as word tables, the templates cut.
struct SqlStatementTranslator::Tables {
    std::vector<QString> names; // what the renames below write, by their number (first: the
                                // tables fill it as they are built)
    SqlWordTable functions;
    // Kept apart from the dialect's own functions so that singleName() can try those first; a
    // function in both tables takes the dialect's name.
    SqlWordTable ruleFunctions;
    SqlWordTable keywords;
    Template schemaObject;
    Template packageRoutine;
    Template schemaRoutine;
    Template sequenceNextValue;
    Template sequenceCurrentValue;

    // The three rename tables number their entries in one sequence, so one index into names serves
    // them all: with two dialect functions numbered 0 and 1, the first rule function gets 2.
    explicit Tables(const SqlDialect& d)
        : names()
        , functions(renames(d.functions))
        , ruleFunctions(renames(d.semantics.functions))
        , keywords(renames(d.keywords))
        , schemaObject(d.schemaObject, 2)
        , packageRoutine(d.packageRoutine, 3)
        , schemaRoutine(d.schemaRoutine, 2)
        , sequenceNextValue(d.sequenceNextValue, 1)
        , sequenceCurrentValue(d.sequenceCurrentValue, 1) {}

    // Built once per dialect, on its first statement: dialects live as long as the program.
    static const Tables& forDialect(const SqlDialect& d) {
        static QMutex mutex;
        static std::unordered_map<const SqlDialect*, std::unique_ptr<const Tables>> built;
        // The lock also covers building, so two threads starting on the same dialect build its
        // tables once. The returned reference outlives the lock because the map owns the tables
        // through pointers and erases nothing, so growth does not move them.
        const QMutexLocker lock(&mutex);
        std::unique_ptr<const Tables>& tables = built[&d];
        if (!tables)
            tables = std::make_unique<const Tables>(d);
        return *tables;
    }

private:
    QList<std::pair<QString, int>> renames(const QHash<QString, QString>& table) {
        QList<std::pair<QString, int>> entries;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            // The size before the push is the index the value is about to get. The hash's order is
            // arbitrary, but number and value stay paired.
            entries.append({it.key(), int(names.size())});
            names.push_back(it.value());
        }
        return entries;
    }
};

SqlStatementTranslator::~SqlStatementTranslator() = default;

// The rewriter keeps a view of the text and a reference to the tokens, so both must outlive the
// translator.
SqlStatementTranslator::SqlStatementTranslator(const SqlDialect& dialect, QStringView sql,
                                               const std::vector<SqlToken>& tokens,
                                               const QStringList& paramNames)
    : m_d(dialect)
    , m_rules(dialect.semantics)
    , m_rewriter(m_rules, sql, tokens)
    , m_sql(sql)
    , m_tokens(tokens)
    , m_params(paramNames)
    , m_tables(Tables::forDialect(dialect)) {}

int SqlStatementTranslator::lookUp(const SqlWordTable& table, QStringView word) {
    // An ASCII word that is not found here is not tried again, so matching ASCII words is left
    // wholly to the table; the upper-cased second try is for words with other letters.
    const int found = table.find(word);
    if (found >= 0 || isAscii(word))
        return found;
    // Oracle upper-cases the whole name, letters beyond ASCII included.
    upperInto(m_word, word);
    return table.find(m_word);
}

QStringView SqlStatementTranslator::text(int index) const {
    const SqlToken& t = m_tokens[size_t(index)];
    return m_sql.mid(t.begin, t.length);
}

bool SqlStatementTranslator::isOperator(int index, char16_t c) const {
    // An index at the end of the range is allowed, so callers can pass on what nextSignificant()
    // returns when nothing follows. No whitespace is skipped here.
    if (index >= m_end)
        return false;
    const SqlToken& t = m_tokens[size_t(index)];
    return t.kind == SqlTokenKind::Operator && t.length == 1 && m_sql[t.begin] == QChar(c);
}

bool SqlStatementTranslator::isName(int index) const {
    if (index >= m_end)
        return false;
    const SqlTokenKind k = m_tokens[size_t(index)].kind;
    // Keywords count as names too, since the tokenizer gives them the same kind.
    return k == SqlTokenKind::Identifier || k == SqlTokenKind::QuotedIdentifier;
}

int SqlStatementTranslator::nextSignificant(int index, int end) const {
    while (index < end) {
        const SqlTokenKind k = m_tokens[size_t(index)].kind;
        if (k != SqlTokenKind::Whitespace && k != SqlTokenKind::LineComment &&
            k != SqlTokenKind::BlockComment)
            return index;
        ++index;
    }
    // Returning the end, not -1, lets the result go straight into isOperator(), which answers
    // false for it.
    return end;
}

SqlStatementTranslator::Kw SqlStatementTranslator::keyword(int index) {
    // A quoted identifier is never a keyword: "ORDER" in double quotes is a name.
    if (index >= int(m_tokens.size()) || m_tokens[size_t(index)].kind != SqlTokenKind::Identifier)
        return Kw::None;
    const QStringView t = text(index);
    // The shortest words in the table have 2 letters (AS, ON, BY) and the longest, IDENTIFIED, has
    // 10. A longer or shorter keyword added there needs these bounds widened.
    if (t.size() < 2 || t.size() > 10)
        return Kw::None;
    const int kw = lookUp(keywordTable(), t);
    return kw < 0 ? Kw::None : Kw(kw);
}

void SqlStatementTranslator::partName(int index, QString& name) const {
    const QStringView t = text(index);
    // Gives the name as the server stores it, for comparing with the catalog: "a""b" becomes a"b
    // with its case kept, while norva becomes NORVA. So norva and "NORVA" both name the host
    // schema and "norva" does not.
    if (m_tokens[size_t(index)].kind == SqlTokenKind::QuotedIdentifier) {
        name = t.mid(1, t.size() - 2).toString();
        name.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return;
    }
    upperInto(name, t);
}

void SqlStatementTranslator::appendPart(int index) {
    const QStringView t = text(index);
    if (m_d.upperCaseIdentifiers && m_tokens[size_t(index)].kind == SqlTokenKind::Identifier) {
        // Grows the output once and writes the capitals in place, without a temporary string.
        const qsizetype at = m_out.size();
        m_out.resize(at + t.size());
        QChar* out = m_out.data() + at;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            out[i] =
                c < 128 ? QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c) : t[i].toUpper();
        }
    } else if (m_d.foldQuotedUpperCase &&
               m_tokens[size_t(index)].kind == SqlTokenKind::QuotedIdentifier) {
        // Only a name that reads the same upper-cased is Oracle's spelling of an unquoted name.
        bool upper = true;
        // A name without an upper-case letter, such as "123", has nothing to fold and is copied.
        // "CLIENTE" becomes "cliente" with its quotes; "Cliente" keeps its spelling.
        bool letter = false;
        for (const QChar c : t) {
            if (c.isLower())
                upper = false;
            else if (c.isUpper())
                letter = true;
        }
        if (upper && letter)
            m_out.append(t.toString().toLower());
        else
            m_out.append(t);
    } else {
        m_out.append(t);
    }
}

// Gives the position of the parameter in the list the caller supplied, ignoring case. A name
// missing from the list raises SqlError, since its marker could not be bound.
int SqlStatementTranslator::paramSlot(int index) const {
    const QStringView name = text(index).mid(1);
    for (int i = 0; i < m_params.size(); ++i) {
        if (name.compare(m_params[i], Qt::CaseInsensitive) == 0)
            return i;
    }
    throw SqlError(
        QStringLiteral("O parâmetro :%1 não está na lista de parâmetros do comando.").arg(name));
}

void SqlStatementTranslator::appendMarker(int index) {
    // One slot is added per written marker, in writing order, even for a repeated name: with the
    // list a, b, the markers :a, :b, :A give the slots 0, 1, 0 and, where markers are numbered,
    // $1, $2, $3.
    m_slots.append(paramSlot(index));
    switch (m_d.marker) {
    case SqlDialect::Marker::Named:
        m_out.append(text(index));
        break;
    case SqlDialect::Marker::Question:
        m_out.append(u'?');
        break;
    case SqlDialect::Marker::DollarNumber:
        m_out.append(u'$');
        m_out.append(QString::number(++m_markers));
        break;
    }
}

// Looks from this token on, past whitespace and comments. AS, a quoted name or a word outside the
// keyword table counts as an alias; WHERE or LEFT does not.
bool SqlStatementTranslator::aliasFollows(int index) {
    const int next = nextSignificant(index, m_end);
    if (next >= m_end)
        return false;
    const SqlTokenKind k = m_tokens[size_t(next)].kind;
    if (k == SqlTokenKind::QuotedIdentifier)
        return true;
    if (k != SqlTokenKind::Identifier)
        return false;
    const Kw kw = keyword(next);
    return kw == Kw::None || kw == Kw::As;
}

void SqlStatementTranslator::endFromList() {
    // Touches the innermost open parenthesis only, so a WHERE in a subquery leaves the outer FROM
    // list open.
    m_frames.back().fromList = false;
}

void SqlStatementTranslator::appendRoutine(QStringView schema, QStringView package,
                                           QStringView member, int last) {
    // An empty package means a stand-alone routine of the schema. The parts arrive as plain names,
    // and any double quote in them is doubled for the quoted form.
    if (package.isEmpty())
        m_tables.schemaRoutine.append(m_out, {schema, member}, u'"');
    else
        m_tables.packageRoutine.append(m_out, {schema, package, member}, u'"');
    // Oracle calls a routine without arguments with or without parentheses; SQL engines want them.
    if (!isOperator(nextSignificant(last + 1, m_end), u'('))
        m_out.append(QStringLiteral("()"));
}

// The name is written inside a string literal, so it is the apostrophe that gets doubled here.
void SqlStatementTranslator::appendSequence(QStringView name, bool next) {
    (next ? m_tables.sequenceNextValue : m_tables.sequenceCurrentValue)
        .append(m_out, {name}, u'\'');
}

int SqlStatementTranslator::handleName(int index) {
    // Gather the dotted parts: name, name.name, name.name.name (a trailing ".*" is left alone).
    DottedName name;
    name.parts[0] = index;
    name.last = index;
    // The dot and the next part must touch the previous one, with no whitespace or comment
    // between. At most four parts are taken.
    while (name.count < 4 && isOperator(name.last + 1, u'.') && isName(name.last + 2)) {
        name.last += 2;
        name.parts[name.count++] = name.last;
    }
    // A further dot means that more follows the gathered parts, as in T.*, so the name cannot be a
    // routine call.
    name.qualifier = isOperator(name.last + 1, u'.');
    name.lastIsUnquoted =
        m_tokens[size_t(name.parts[name.count - 1])].kind == SqlTokenKind::Identifier;
    const Prev prev = m_prev;
    // Reset before the name is handled, so that keywords such as FROM can set it afresh; the old
    // value is passed along because the handlers still need it.
    m_prev = Prev::Other;

    if (name.count == 1) {
        singleName(index, prev);
        return index;
    }
    // False promises that nothing has been written yet, so the parts can be copied here one by one
    // without repeating any text.
    if (!dottedName(name, prev)) {
        for (int p = 0; p < name.count; ++p) {
            if (p > 0)
                m_out.append(u'.');
            appendPart(name.parts[p]);
        }
    }
    return name.last;
}

void SqlStatementTranslator::singleName(int index, Prev prev) {
    // A quoted name is neither a keyword nor a function to rename, so it goes straight to the
    // output.
    if (m_tokens[size_t(index)].kind != SqlTokenKind::Identifier) {
        appendPart(index);
        return;
    }
    const Kw kw = keyword(index);
    if (kw == Kw::None) {
        // Without the parenthesis the word may be a column, so LENGTH alone stays and LENGTH( can
        // be renamed.
        if (isOperator(nextSignificant(index + 1, m_end), u'(') &&
            (renamed(m_tables.functions, index) || renamed(m_tables.ruleFunctions, index)))
            return;
        appendPart(index);
        return;
    }
    // True means that noteKeyword() has already written the word's text; writing it again here
    // would double it.
    if (noteKeyword(kw, index, prev))
        return;
    if (!m_d.keywords.isEmpty() && renamed(m_tables.keywords, index))
        return;
    appendPart(index);
}

bool SqlStatementTranslator::renamed(const SqlWordTable& table, int index) {
    const int rename = lookUp(table, text(index));
    if (rename < 0)
        return false;
    // The replacement goes out exactly as the dialect spells it, without the case changes
    // appendPart() makes.
    m_out.append(m_tables.names[size_t(rename)]);
    return true;
}

bool SqlStatementTranslator::noteKeyword(Kw kw, int index, Prev prev) {
    switch (kw) {
    case Kw::Sysdate:
        // SYSDATE followed by a parenthesis is left as written, because the dialect's text
        // replaces the bare word only.
        if (!m_d.sysdate.isEmpty() && !isOperator(nextSignificant(index + 1, m_end), u'(')) {
            m_out.append(m_d.sysdate);
            return true;
        }
        break;
    case Kw::Select:
        // The first of SELECT, DELETE, UPDATE and INSERT settles the kind of statement; a SELECT
        // inside a DELETE does not change it.
        if (m_statement == Kw::None)
            m_statement = Kw::Select;
        break;
    case Kw::From:
        // In DELETE FROM T the word FROM comes directly after DELETE, so the table is still the
        // target of the change and no list of tables begins.
        if (m_statement == Kw::Delete && prev == Prev::DmlTarget) {
            m_prev = Prev::DmlTarget;
        } else {
            m_frames.back().fromList = true;
            m_prev = Prev::From;
        }
        break;
    case Kw::Join:
        m_prev = Prev::Join;
        break;
    case Kw::Where:
    case Kw::Group:
    case Kw::Order:
    case Kw::Having:
    case Kw::Connect:
    case Kw::Start:
    case Kw::Union:
    case Kw::Minus:
    case Kw::Intersect:
    case Kw::Except:
    case Kw::Returning:
    case Kw::Limit:
    case Kw::Fetch:
    case Kw::Offset:
    case Kw::For:
    case Kw::Window:
        // From here on commas no longer separate tables. In FROM A, B ORDER BY X, Y the first
        // comma announces a table and the second does not.
        endFromList();
        break;
    case Kw::Delete:
        if (m_statement == Kw::None) {
            m_statement = Kw::Delete;
            // The word is written here, ahead of the usual path, because the added FROM must
            // follow it directly: DELETE T becomes DELETE FROM T. The lookahead avoids a second
            // FROM when the statement has one.
            appendPart(index);
            m_prev = Prev::DmlTarget;
            if (m_d.deleteNeedsFrom && keyword(nextSignificant(index + 1, m_end)) != Kw::From)
                m_out.append(QStringLiteral(" FROM"));
            return true;
        }
        break;
    case Kw::Update:
        // The test keeps the UPDATE of SELECT ... FOR UPDATE from marking the next name as a
        // target.
        if (m_statement == Kw::None) {
            m_statement = Kw::Update;
            m_prev = Prev::DmlTarget;
        }
        break;
    case Kw::Insert:
        if (m_statement == Kw::None)
            m_statement = Kw::Insert;
        break;
    case Kw::Into:
        // schemaObject() does not count this as a table position, so an INSERT target gets no
        // added alias.
        m_prev = Prev::Into;
        break;
    default:
        break;
    }
    return false;
}

bool SqlStatementTranslator::dottedName(const DottedName& name, Prev prev) {
    QString& first = m_parts[0];
    // The parts are unquoted into m_parts, which the functions called from here read, so this
    // first one must be filled before they run.
    partName(name.parts[0], first);
    if (SqlHostCatalog::isHostSchema(first))
        return hostSchemaName(name, prev);
    // A dialect without a sequence template leaves such names untouched, package members included.
    if (name.count == 2 && !m_d.sequenceNextValue.isEmpty())
        return sequenceOrPackageMember(name);
    return false;
}

bool SqlStatementTranslator::hostSchemaName(const DottedName& name, Prev prev) {
    const QString& first = m_parts[0];
    QString& second = m_parts[1];
    partName(name.parts[1], second);
    // The catalog is asked first because NORVA.PKG_ERRO.X has the same shape as a schema, table
    // and column, and would otherwise be written as one.
    if (name.count == 3 && SqlHostCatalog::isPackage(first, second)) {
        partName(name.parts[2], m_parts[2]);
        appendRoutine(first, second, m_parts[2], name.last);
        return true;
    }
    if (name.count == 2 && !name.qualifier && SqlHostCatalog::isRoutine(first, second)) {
        appendRoutine(first, QStringView(), second, name.last);
        return true;
    }
    // A quoted "NEXTVAL" is an ordinary column name, so only the unquoted word asks for a sequence
    // value. NORVA.S.NEXTVAL passes NORVA.S on as one name.
    if (name.count == 3 && name.lastIsUnquoted) {
        const Kw kw = keyword(name.parts[2]);
        if (kw == Kw::Nextval || kw == Kw::Currval) {
            appendSequence(first + u'.' + second, kw == Kw::Nextval);
            return true;
        }
    }
    if (m_d.schemaObject.isEmpty())
        return false;
    if (name.count == 2) {
        schemaObject(name, prev);
        return true;
    }
    // Where schema objects become quoted names, the schema is dropped and NORVA.T.C is written
    // T.C. This matches the alias T that schemaObject() gives the table when the statement names
    // none.
    if (name.count == 3) {
        // SCHEMA.TABLE.COLUMN
        if (m_d.schemaObjectsAsQuotedNames)
            appendPart(name.parts[1]);
        else
            m_tables.schemaObject.append(m_out, {first, second}, u'"');
        m_out.append(u'.');
        appendPart(name.parts[2]);
        return true;
    }
    // Longer names are copied as they stand by handleName().
    return false;
}

void SqlStatementTranslator::schemaObject(const DottedName& name, Prev prev) {
    if (name.qualifier && m_d.schemaObjectsAsQuotedNames) {
        // SCHEMA.TABLE.*: the table's columns, by the name the table goes by in the statement.
        appendPart(name.parts[1]);
        return;
    }
    // Expects the schema and the object name in m_parts, put there by dottedName() and
    // hostSchemaName().
    m_tables.schemaObject.append(m_out, {m_parts[0], m_parts[1]}, u'"');
    const bool tablePosition = prev == Prev::From || prev == Prev::Join ||
                               prev == Prev::FromComma || prev == Prev::DmlTarget;
    // The added alias keeps references such as T.C valid after the table's name has changed. It is
    // written from the same part and by the same function as those references, so the spelling
    // agrees. An alias already in the statement is left to do this job.
    if (m_d.schemaObjectsAsQuotedNames && tablePosition && !aliasFollows(name.last + 1)) {
        m_out.append(prev == Prev::DmlTarget ? QStringLiteral(" AS ") : QStringLiteral(" "));
        appendPart(name.parts[1]);
    }
}

bool SqlStatementTranslator::sequenceOrPackageMember(const DottedName& name) {
    const QString& first = m_parts[0];
    // The sequence test goes before the package test, so a name ending in an unquoted NEXTVAL or
    // CURRVAL is read as a sequence whatever its first part is.
    const Kw kw = name.lastIsUnquoted ? keyword(name.parts[1]) : Kw::None;
    if (kw == Kw::Nextval || kw == Kw::Currval) {
        appendSequence(first, kw == Kw::Nextval);
        return true;
    }
    // PKG_ERRO.X is completed to NORVA, PKG_ERRO and X, so it comes out the same as when the
    // statement names the schema.
    const QString schema = SqlHostCatalog::packageSchema(first);
    if (!schema.isEmpty() && !name.qualifier) {
        partName(name.parts[1], m_parts[1]);
        appendRoutine(schema, first, m_parts[1], name.last);
        return true;
    }
    return false;
}

int SqlStatementTranslator::emitToken(int i) {
    const SqlToken& t = m_tokens[size_t(i)];
    switch (t.kind) {
    case SqlTokenKind::Whitespace:
    case SqlTokenKind::LineComment:
    case SqlTokenKind::BlockComment:
        // m_prev is left alone, so a comment between FROM and a table or parenthesis does not hide
        // the FROM.
        m_out.append(text(i));
        break;
    case SqlTokenKind::Parameter:
        appendMarker(i);
        m_prev = Prev::Other;
        break;
    case SqlTokenKind::String:
        // A literal with a backslash gets the E prefix and each backslash doubled, so 'a\b'
        // becomes E'a\\b' and still means the same text. Literals without one are copied
        // unchanged.
        if (m_d.backslashEscapeStrings && text(i).contains(u'\\')) {
            // Written against a word (LIKE'a\b'), the prefix would join it.
            if (!m_out.isEmpty() && (m_out.back().isLetterOrNumber() || m_out.back() == u'_'))
                m_out.append(u' ');
            m_out.append(u'E');
            QString escaped = text(i).toString();
            escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
            m_out.append(escaped);
        } else {
            m_out.append(text(i));
        }
        m_prev = Prev::Other;
        break;
    case SqlTokenKind::Number:
        m_out.append(text(i));
        m_prev = Prev::Other;
        break;
    case SqlTokenKind::Identifier:
    case SqlTokenKind::QuotedIdentifier:
        return handleName(i);
    case SqlTokenKind::Operator: {
        // Saved before the reset because an opening parenthesis needs to know whether a table was
        // expected at this point.
        const Prev prev = m_prev;
        m_prev = Prev::Other;
        m_out.append(text(i));
        if (t.length != 1)
            break;
        const QChar c = m_sql[t.begin];
        if (c == u'(') {
            // The new frame has its own FROM state, so commas in a subquery's select list are not
            // taken for the outer list's; closing the parenthesis brings the outer state back.
            Frame f;
            f.derived = prev == Prev::From || prev == Prev::Join || prev == Prev::FromComma;
            m_frames.push_back(f);
        } else if (c == u')') {
            // The outermost frame is never removed, so back() stays valid even when the statement
            // has an extra closing parenthesis.
            if (m_frames.size() > 1) {
                const Frame f = m_frames.back();
                m_frames.pop_back();
                // Where the dialect demands an alias, FROM (SELECT ...) WHERE gets AS D1 after the
                // parenthesis, the next such table D2, and so on.
                if (f.derived && m_d.derivedTableNeedsAlias && !aliasFollows(i + 1))
                    m_out.append(QStringLiteral(" AS D%1").arg(++m_derivedAliases));
            }
        } else if (c == u',') {
            if (m_frames.back().fromList)
                m_prev = Prev::FromComma;
        }
        break;
    }
    }
    return i;
}

int SqlStatementTranslator::emit(int i) {
    // No edits at all is the rewriter's sign that nothing changes, and the list must not be
    // indexed then.
    if (m_rewriter.edits().empty())
        return emitToken(i);
    const SqlExpressionRewriter::Edit& e = m_rewriter.edits()[size_t(i)];
    m_out.append(e.before);
    // A dropped token still gets its leading text, which may open a call around what follows; its
    // trailing text is not written.
    if (e.dropped)
        return i;
    int last = i;
    if (e.replaced) {
        if (e.copyFirst >= 0) {
            m_out.append(e.copyPrefix);
            const Prev prev = m_prev;
            // The copy is written through emitToken(), so a parameter in it gets its own marker
            // and slot. Edits attached to the copied tokens are not applied. A dotted name is
            // consumed whole, hence the index taken from the result.
            for (int k = e.copyFirst; k <= e.copyLast; ++k)
                k = emitToken(k);
            m_prev = prev;
        }
        m_out.append(e.replacement);
        m_prev = Prev::Other;
    } else {
        last = emitToken(i);
    }
    // A dotted name is written as one step but spans several tokens, and an operand such as T.C
    // ends at its last part. The closing text of all the tokens covered is therefore collected
    // here.
    for (int k = i; k <= last; ++k)
        m_out.append(m_rewriter.edits()[size_t(k)].after);
    return last;
}

// Translates tokens [begin, end). The text, slots, frames and marker count start afresh, so
// numbered markers begin at $1 in each call.
TranslatedStatement SqlStatementTranslator::translate(int begin, int end) {
    // Set before anything is read, because this end bounds the lookahead in isOperator(), isName()
    // and aliasFollows().
    m_end = end;
    m_out.clear();
    m_out.reserve(int(m_sql.size()) + 32);
    m_slots.clear();
    // One frame stands for the text outside all parentheses; FROM and comma handling rely on a
    // frame being there.
    m_frames.assign(1, Frame{});
    m_prev = Prev::Other;
    m_statement = Kw::None;
    m_markers = 0;

    // Must come before the loop, which reads the edits. A construct the rewriter refuses throws
    // SqlError here, before any text is written.
    m_rewriter.run(begin, end);
    // emit() returns the last token it consumed, so the increment moves past a whole dotted name.
    for (int i = begin; i < end; ++i)
        i = emit(i);
    TranslatedStatement result;
    result.sql = m_out;
    result.paramSlots = m_slots;
    return result;
}

} // namespace norva::platform::db
