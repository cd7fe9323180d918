#include "platform/db/SqlStatementTranslator.h"

#include "platform/db/SqlError.h"
#include "platform/db/SqlHostCatalog.h"

namespace norva::platform::db {

namespace {

using Kw = SqlStatementTranslator::Kw;

const QHash<QString, Kw>& keywordTable() {
    static const QHash<QString, Kw> table{
        {QStringLiteral("SELECT"), Kw::Select},
        {QStringLiteral("WITH"), Kw::With},
        {QStringLiteral("FROM"), Kw::From},
        {QStringLiteral("JOIN"), Kw::Join},
        {QStringLiteral("WHERE"), Kw::Where},
        {QStringLiteral("GROUP"), Kw::Group},
        {QStringLiteral("ORDER"), Kw::Order},
        {QStringLiteral("HAVING"), Kw::Having},
        {QStringLiteral("CONNECT"), Kw::Connect},
        {QStringLiteral("START"), Kw::Start},
        {QStringLiteral("UNION"), Kw::Union},
        {QStringLiteral("MINUS"), Kw::Minus},
        {QStringLiteral("INTERSECT"), Kw::Intersect},
        {QStringLiteral("EXCEPT"), Kw::Except},
        {QStringLiteral("DELETE"), Kw::Delete},
        {QStringLiteral("UPDATE"), Kw::Update},
        {QStringLiteral("INSERT"), Kw::Insert},
        {QStringLiteral("MERGE"), Kw::Merge},
        {QStringLiteral("INTO"), Kw::Into},
        {QStringLiteral("SET"), Kw::Set},
        {QStringLiteral("AS"), Kw::As},
        {QStringLiteral("ON"), Kw::On},
        {QStringLiteral("USING"), Kw::Using},
        {QStringLiteral("INNER"), Kw::Inner},
        {QStringLiteral("LEFT"), Kw::Left},
        {QStringLiteral("RIGHT"), Kw::Right},
        {QStringLiteral("FULL"), Kw::Full},
        {QStringLiteral("CROSS"), Kw::Cross},
        {QStringLiteral("NATURAL"), Kw::Natural},
        {QStringLiteral("OUTER"), Kw::Outer},
        {QStringLiteral("RETURNING"), Kw::Returning},
        {QStringLiteral("VALUES"), Kw::Values},
        {QStringLiteral("SYSDATE"), Kw::Sysdate},
        {QStringLiteral("NEXTVAL"), Kw::Nextval},
        {QStringLiteral("CURRVAL"), Kw::Currval},
        {QStringLiteral("LIMIT"), Kw::Limit},
        {QStringLiteral("FETCH"), Kw::Fetch},
        {QStringLiteral("OFFSET"), Kw::Offset},
        {QStringLiteral("FOR"), Kw::For},
        {QStringLiteral("WINDOW"), Kw::Window},
        {QStringLiteral("BEGIN"), Kw::Begin},
        {QStringLiteral("END"), Kw::End},
        {QStringLiteral("DECLARE"), Kw::Declare},
        {QStringLiteral("NULL"), Kw::Null},
        {QStringLiteral("ROLE"), Kw::Role},
        {QStringLiteral("IDENTIFIED"), Kw::Identified},
        {QStringLiteral("BY"), Kw::By},
    };
    return table;
}

// Oracle's own upper-casing of unquoted names; ASCII goes the short way.
void upperInto(QString& buffer, QStringView text) {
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

QString doubled(QString text, QChar quote) {
    if (text.contains(quote))
        text.replace(quote, QString(2, quote));
    return text;
}

} // namespace

SqlStatementTranslator::SqlStatementTranslator(const SqlDialect& dialect, QStringView sql,
                                               const std::vector<SqlToken>& tokens,
                                               const QStringList& paramNames)
    : m_d(dialect)
    , m_rules(SqlSemanticRules::forEngine(dialect.engine))
    , m_rewriter(m_rules, sql, tokens)
    , m_sql(sql)
    , m_tokens(tokens)
    , m_params(paramNames) {
    m_word.reserve(64);
}

QStringView SqlStatementTranslator::text(int index) const {
    const SqlToken& t = m_tokens[size_t(index)];
    return m_sql.mid(t.begin, t.length);
}

bool SqlStatementTranslator::isOperator(int index, char16_t c) const {
    if (index >= m_end)
        return false;
    const SqlToken& t = m_tokens[size_t(index)];
    return t.kind == SqlTokenKind::Operator && t.length == 1 && m_sql[t.begin] == QChar(c);
}

bool SqlStatementTranslator::isName(int index) const {
    if (index >= m_end)
        return false;
    const SqlTokenKind k = m_tokens[size_t(index)].kind;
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
    return end;
}

SqlStatementTranslator::Kw SqlStatementTranslator::keyword(int index) {
    if (index >= int(m_tokens.size()) || m_tokens[size_t(index)].kind != SqlTokenKind::Identifier)
        return Kw::None;
    const QStringView t = text(index);
    upperInto(m_word, t);
    if (t.size() < 2 || t.size() > 10)
        return Kw::None;
    return keywordTable().value(m_word, Kw::None);
}

QString SqlStatementTranslator::partName(int index) const {
    const QStringView t = text(index);
    if (m_tokens[size_t(index)].kind == SqlTokenKind::QuotedIdentifier) {
        QString inner = t.mid(1, t.size() - 2).toString();
        inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return inner;
    }
    QString upper;
    upperInto(upper, t);
    return upper;
}

void SqlStatementTranslator::appendPart(int index) {
    const QStringView t = text(index);
    if (m_d.upperCaseIdentifiers && m_tokens[size_t(index)].kind == SqlTokenKind::Identifier) {
        const qsizetype at = m_out.size();
        m_out.resize(at + t.size());
        for (qsizetype i = 0; i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            m_out[at + i] =
                c < 128 ? QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c) : t[i].toUpper();
        }
    } else if (m_d.foldQuotedUpperCase &&
               m_tokens[size_t(index)].kind == SqlTokenKind::QuotedIdentifier) {
        // Only a name that reads the same upper-cased is Oracle's spelling of an unquoted name.
        bool upper = true;
        bool letter = false;
        for (const QChar c : t) {
            if (c.isLower())
                upper = false;
            else if (c.isUpper())
                letter = true;
        }
        m_out.append(upper && letter ? t.toString().toLower() : t.toString());
    } else {
        m_out.append(t);
    }
}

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
    m_frames.back().fromList = false;
}

void SqlStatementTranslator::appendRoutine(const QString& schema, const QString& package,
                                           const QString& member, int last) {
    if (package.isEmpty())
        m_out.append(m_d.schemaRoutine.arg(doubled(schema, u'"'), doubled(member, u'"')));
    else
        m_out.append(m_d.packageRoutine.arg(doubled(schema, u'"'), doubled(package, u'"'),
                                            doubled(member, u'"')));
    // Oracle calls a routine without arguments with or without parentheses; SQL engines want them.
    if (!isOperator(nextSignificant(last + 1, m_end), u'('))
        m_out.append(QStringLiteral("()"));
}

void SqlStatementTranslator::appendSequence(const QString& name, bool next) {
    const QString& tpl = next ? m_d.sequenceNextValue : m_d.sequenceCurrentValue;
    m_out.append(tpl.arg(doubled(name, u'\'')));
}

int SqlStatementTranslator::handleName(int index) {
    // Gather the dotted parts: name, name.name, name.name.name (a trailing ".*" is left alone).
    int parts[4];
    int count = 1;
    parts[0] = index;
    int last = index;
    while (count < 4 && isOperator(last + 1, u'.') && isName(last + 2)) {
        last += 2;
        parts[count++] = last;
    }
    const bool qualifier = isOperator(last + 1, u'.');
    const Prev prev = m_prev;
    m_prev = Prev::Other;

    if (count == 1) {
        if (m_tokens[size_t(index)].kind != SqlTokenKind::Identifier) {
            appendPart(index);
            return index;
        }
        const Kw kw = keyword(index);
        switch (kw) {
        case Kw::None: {
            if (isOperator(nextSignificant(index + 1, m_end), u'(')) {
                const auto it = m_d.functions.constFind(m_word);
                if (it != m_d.functions.cend()) {
                    m_out.append(*it);
                    return index;
                }
                const auto rule = m_rules.functions.constFind(m_word);
                if (rule != m_rules.functions.cend()) {
                    m_out.append(*rule);
                    return index;
                }
            }
            appendPart(index);
            return index;
        }
        case Kw::Sysdate:
            if (!m_d.sysdate.isEmpty() && !isOperator(nextSignificant(index + 1, m_end), u'(')) {
                m_out.append(m_d.sysdate);
                return index;
            }
            break;
        case Kw::Select:
            if (m_statement == Kw::None)
                m_statement = Kw::Select;
            break;
        case Kw::From:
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
            endFromList();
            break;
        case Kw::Delete:
            if (m_statement == Kw::None) {
                m_statement = Kw::Delete;
                appendPart(index);
                m_prev = Prev::DmlTarget;
                if (m_d.deleteNeedsFrom && keyword(nextSignificant(index + 1, m_end)) != Kw::From)
                    m_out.append(QStringLiteral(" FROM"));
                return index;
            }
            break;
        case Kw::Update:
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
            m_prev = Prev::Into;
            break;
        default:
            break;
        }
        if (kw != Kw::None && !m_d.keywords.isEmpty()) {
            const auto it = m_d.keywords.constFind(m_word);
            if (it != m_d.keywords.cend()) {
                m_out.append(*it);
                return index;
            }
        }
        appendPart(index);
        return index;
    }

    const QString first = partName(parts[0]);
    const bool lastIsUnquoted = m_tokens[size_t(parts[count - 1])].kind == SqlTokenKind::Identifier;
    if (SqlHostCatalog::isHostSchema(first)) {
        const QString second = partName(parts[1]);
        if (count == 3 && SqlHostCatalog::isPackage(first, second)) {
            appendRoutine(first, second, partName(parts[2]), last);
            return last;
        }
        if (count == 2 && !qualifier && SqlHostCatalog::isRoutine(first, second)) {
            appendRoutine(first, QString(), second, last);
            return last;
        }
        if (count == 3 && lastIsUnquoted) {
            const Kw kw = keyword(parts[2]);
            if (kw == Kw::Nextval || kw == Kw::Currval) {
                appendSequence(first + u'.' + second, kw == Kw::Nextval);
                return last;
            }
        }
        if (count == 2 && !m_d.schemaObject.isEmpty()) {
            if (qualifier && m_d.schemaObjectsAsQuotedNames) {
                appendPart(parts[1]);
                return last;
            }
            m_out.append(m_d.schemaObject.arg(doubled(first, u'"'), doubled(second, u'"')));
            const bool tablePosition = prev == Prev::From || prev == Prev::Join ||
                                       prev == Prev::FromComma || prev == Prev::DmlTarget;
            if (m_d.schemaObjectsAsQuotedNames && tablePosition && !aliasFollows(last + 1)) {
                m_out.append(prev == Prev::DmlTarget ? QStringLiteral(" AS ")
                                                     : QStringLiteral(" "));
                appendPart(parts[1]);
            }
            return last;
        }
        if (count == 3 && !m_d.schemaObject.isEmpty()) {
            if (m_d.schemaObjectsAsQuotedNames)
                appendPart(parts[1]);
            else
                m_out.append(m_d.schemaObject.arg(doubled(first, u'"'), doubled(second, u'"')));
            m_out.append(u'.');
            appendPart(parts[2]);
            return last;
        }
    } else if (count == 2 && !m_d.sequenceNextValue.isEmpty()) {
        const Kw kw = lastIsUnquoted ? keyword(parts[1]) : Kw::None;
        if (kw == Kw::Nextval || kw == Kw::Currval) {
            appendSequence(first, kw == Kw::Nextval);
            return last;
        }
        const QString schema = SqlHostCatalog::packageSchema(first);
        if (!schema.isEmpty() && !qualifier) {
            appendRoutine(schema, first, partName(parts[1]), last);
            return last;
        }
    }
    for (int p = 0; p < count; ++p) {
        if (p > 0)
            m_out.append(u'.');
        appendPart(parts[p]);
    }
    return last;
}

int SqlStatementTranslator::emitToken(int i) {
    const SqlToken& t = m_tokens[size_t(i)];
    switch (t.kind) {
    case SqlTokenKind::Whitespace:
    case SqlTokenKind::LineComment:
    case SqlTokenKind::BlockComment:
        m_out.append(text(i));
        break;
    case SqlTokenKind::Parameter:
        appendMarker(i);
        m_prev = Prev::Other;
        break;
    case SqlTokenKind::String:
    case SqlTokenKind::Number:
        m_out.append(text(i));
        m_prev = Prev::Other;
        break;
    case SqlTokenKind::Identifier:
    case SqlTokenKind::QuotedIdentifier:
        return handleName(i);
    case SqlTokenKind::Operator: {
        const Prev prev = m_prev;
        m_prev = Prev::Other;
        m_out.append(text(i));
        if (t.length != 1)
            break;
        const QChar c = m_sql[t.begin];
        if (c == u'(') {
            Frame f;
            f.derived = prev == Prev::From || prev == Prev::Join || prev == Prev::FromComma;
            m_frames.push_back(f);
        } else if (c == u')') {
            if (m_frames.size() > 1) {
                const Frame f = m_frames.back();
                m_frames.pop_back();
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
    if (m_rewriter.edits().empty())
        return emitToken(i);
    const SqlExpressionRewriter::Edit& e = m_rewriter.edits()[size_t(i)];
    m_out.append(e.before);
    if (e.dropped)
        return i;
    int last = i;
    if (e.replaced) {
        if (e.copyFirst >= 0) {
            m_out.append(e.copyPrefix);
            const Prev prev = m_prev;
            for (int k = e.copyFirst; k <= e.copyLast; ++k)
                k = emitToken(k);
            m_prev = prev;
        }
        m_out.append(e.replacement);
        m_prev = Prev::Other;
    } else {
        last = emitToken(i);
    }
    for (int k = i; k <= last; ++k)
        m_out.append(m_rewriter.edits()[size_t(k)].after);
    return last;
}

TranslatedStatement SqlStatementTranslator::translate(int begin, int end) {
    m_end = end;
    m_out.clear();
    m_out.reserve(int(m_sql.size()) + 32);
    m_slots.clear();
    m_frames.assign(1, Frame{});
    m_prev = Prev::Other;
    m_statement = Kw::None;
    m_markers = 0;

    m_rewriter.run(begin, end);
    for (int i = begin; i < end; ++i)
        i = emit(i);
    TranslatedStatement result;
    result.sql = m_out;
    result.paramSlots = m_slots;
    return result;
}

} // namespace norva::platform::db
