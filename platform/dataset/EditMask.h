#pragma once

#include <QChar>
#include <QString>
#include <QVector>

namespace norva::platform::db {

// An edit mask written the way the screens write it, "00000\-000;1;_": the mask itself, then
// whether the literals are stored with the value (1, the default) or not (0), then the character
// shown for a position not yet typed. In the mask, 0 is a required digit, 9 an optional digit,
// # an optional digit or sign, L/l a required/optional letter, A/a a required/optional letter or
// digit, C/c a required/optional character, > and < turn what follows to upper or lower case,
// <> stops that, \ makes the next character a literal, _ is a literal blank, ! is ignored; any
// other character is a literal. Qt's input masks use other letters (and the opposite meaning for
// 0 and 9); this is the one place where one is turned into the other.
class EditMask {
public:
    EditMask() = default;
    explicit EditMask(const QString& mask);

    bool isEmpty() const { return m_items.isEmpty(); }
    const QString& source() const { return m_source; }
    bool saveLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }

    // The same mask for QLineEdit::setInputMask.
    QString qtInputMask() const;

    // The value as shown: the stored characters placed into the mask's positions. A null or empty
    // value shows as empty.
    QString format(const QString& stored) const;

    // The text to put into a QLineEdit that carries qtInputMask(): every position of the mask,
    // with the blank character where nothing was typed.
    QString editText(const QString& stored) const;

    // The value to store for what a masked QLineEdit shows (its displayText()): the typed
    // characters, with the literals when they are stored. A text with nothing typed gives a null
    // string. `complete` tells whether every required position was typed.
    QString storedValue(const QString& displayText, bool* complete = nullptr) const;

private:
    enum class Kind {
        Literal,
        Digit,
        DigitOrSign,
        Letter,
        LetterOrDigit,
        Any,
        Upper,
        Lower,
        NoCase
    };
    struct Item {
        Kind kind;
        bool required;
        QChar literal;
    };
    bool isPosition(const Item& item) const { return item.kind < Kind::Upper; }
    static QChar applyCase(QChar c, Kind caseMode);

    QString m_source;
    QVector<Item> m_items;
    bool m_saveLiterals = true;
    QChar m_blank = QLatin1Char('_');
};

} // namespace norva::platform::db
