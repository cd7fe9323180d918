/*
 * Parses an edit mask once, in the constructor, into a flat list of items; the later conversions
 * work from that list and not from the mask text. Walking the same list builds Qt's input mask,
 * places stored characters for display and reads typed ones back, so positions line up in both
 * directions. Case switches sit in the list too but take up no character of the text. editText()
 * and storedValue() are the two halves of an edit: the first fills every position, the second
 * drops the blanks and keeps or leaves out the literals.
 */
#include "platform/dataset/EditMask.h"

#include <QStringList>

namespace norva::platform::db {

namespace {

// Splits "mask;save;blank" at the separators that are not escaped.
QStringList splitSections(const QString& text) {
    QStringList sections;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The backslash stays in the section because the constructor interprets it; here it only
        // stops an escaped ';' from ending the mask. Escapes exist in the first section alone.
        if (c == QLatin1Char('\\') && i + 1 < text.size() && sections.isEmpty()) {
            current += c;
            current += text.at(++i);
            continue;
        }
        // At most three sections come out: after two separators, a further ';' is ordinary text of
        // the last one.
        if (c == QLatin1Char(';') && sections.size() < 2) {
            sections.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.append(current);
    return sections;
}

// A literal that is one of these must be escaped for Qt, or it would become a typing position or a
// case switch.
bool isQtMaskCharacter(QChar c) {
    static const QString special = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{};");
    return special.contains(c);
}

} // namespace

EditMask::EditMask(const QString& mask)
    : m_source(mask) {
    const QStringList sections = splitSections(mask);
    // Just "0" turns the storing of literals off; a missing section or other text keeps the
    // default.
    if (sections.size() > 1 && sections.at(1).trimmed() == QLatin1String("0"))
        m_saveLiterals = false;
    if (sections.size() > 2 && !sections.at(2).isEmpty())
        m_blank = sections.at(2).at(0);
    const QString body = sections.value(0);
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        switch (c.unicode()) {
        case '\\':
            // A backslash with nothing after it adds no item.
            if (i + 1 < body.size())
                m_items.append({Kind::Literal, false, body.at(++i)});
            break;
        case '!':
            break;
        case '>':
            m_items.append({Kind::Upper, false, {}});
            break;
        case '<':
            if (i + 1 < body.size() && body.at(i + 1) == QLatin1Char('>')) {
                ++i;
                m_items.append({Kind::NoCase, false, {}});
            } else {
                m_items.append({Kind::Lower, false, {}});
            }
            break;
        case '0':
            m_items.append({Kind::Digit, true, {}});
            break;
        case '9':
            m_items.append({Kind::Digit, false, {}});
            break;
        case '#':
            m_items.append({Kind::DigitOrSign, false, {}});
            break;
        case 'L':
        case 'l':
            m_items.append({Kind::Letter, c == QLatin1Char('L'), {}});
            break;
        case 'A':
        case 'a':
            m_items.append({Kind::LetterOrDigit, c == QLatin1Char('A'), {}});
            break;
        case 'C':
        case 'c':
            m_items.append({Kind::Any, c == QLatin1Char('C'), {}});
            break;
        case '_':
            m_items.append({Kind::Literal, false, QLatin1Char(' ')});
            break;
        default:
            m_items.append({Kind::Literal, false, c});
            break;
        }
    }
}

QString EditMask::qtInputMask() const {
    if (isEmpty())
        return {};
    QString qt;
    for (const Item& item : m_items) {
        switch (item.kind) {
        case Kind::Literal:
            if (isQtMaskCharacter(item.literal))
                qt += QLatin1Char('\\');
            qt += item.literal;
            break;
        case Kind::Digit:
            // The digits swap roles between the two syntaxes: "00000\-000;1;_" becomes
            // "99999-999;_".
            qt += QLatin1Char(item.required ? '9' : '0');
            break;
        case Kind::DigitOrSign:
            qt += QLatin1Char('#');
            break;
        case Kind::Letter:
            qt += QLatin1Char(item.required ? 'A' : 'a');
            break;
        case Kind::LetterOrDigit:
            qt += QLatin1Char(item.required ? 'N' : 'n');
            break;
        case Kind::Any:
            qt += QLatin1Char(item.required ? 'X' : 'x');
            break;
        case Kind::Upper:
            qt += QLatin1Char('>');
            break;
        case Kind::Lower:
            qt += QLatin1Char('<');
            break;
        case Kind::NoCase:
            qt += QLatin1Char('!');
            break;
        }
    }
    qt += QLatin1Char(';');
    qt += m_blank;
    return qt;
}

QChar EditMask::applyCase(QChar c, Kind caseMode) {
    if (caseMode == Kind::Upper)
        return c.toUpper();
    if (caseMode == Kind::Lower)
        return c.toLower();
    return c;
}

QString EditMask::editText(const QString& stored) const {
    QString out;
    qsizetype at = 0;
    // A case switch holds for the positions after it until the next switch; before the first one,
    // characters stay as stored.
    Kind caseMode = Kind::NoCase;
    for (const Item& item : m_items) {
        if (!isPosition(item)) {
            caseMode = item.kind;
            continue;
        }
        // With "00000\-000", both "12345678" and "12345-678" give "12345-678".
        if (item.kind == Kind::Literal) {
            // A stored value may carry the literal or not, whatever the mask says.
            if (at < stored.size() && stored.at(at) == item.literal)
                ++at;
            out += item.literal;
            continue;
        }
        // A short value leaves the rest blank: "123" gives "123__-___".
        out += at < stored.size() ? applyCase(stored.at(at++), caseMode) : m_blank;
    }
    return out;
}

QString EditMask::format(const QString& stored) const {
    // Without this, an empty value would show the bare mask, "_____-___".
    if (stored.isEmpty())
        return {};
    if (isEmpty())
        return stored;
    return editText(stored);
}

QString EditMask::storedValue(const QString& displayText, bool* complete) const {
    QString out;
    bool typed = false;
    bool allRequired = true;
    qsizetype at = 0;
    for (const Item& item : m_items) {
        if (!isPosition(item))
            continue;
        // A text shorter than the mask reads as blanks. The index also moves over literals, which
        // keeps text and items aligned.
        const QChar c = at < displayText.size() ? displayText.at(at) : m_blank;
        ++at;
        if (item.kind == Kind::Literal) {
            if (m_saveLiterals)
                out += item.literal;
            continue;
        }
        if (c == m_blank || c.isNull()) {
            if (item.required)
                allRequired = false;
            continue;
        }
        typed = true;
        out += c;
    }
    // Nothing typed counts as complete, so a field can be left empty despite required positions.
    // "123__-___" is incomplete, yet its typed characters are still returned.
    if (complete)
        *complete = allRequired || !typed;
    // With stored literals, `out` would otherwise hold "-" for an untouched field and be saved as
    // a value.
    if (!typed)
        return {};
    return out;
}

} // namespace norva::platform::db
