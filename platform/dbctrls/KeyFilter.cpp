/*
 * Tells from a key event whether it would change an edit control's text. The order of the tests
 * matters: editing shortcuts such as paste use Ctrl and must be recognised before the modifier
 * test rejects the remaining combinations.
 */
#include "platform/dbctrls/KeyFilter.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace norva::platform::dbctrls {

bool KeyFilter::changesText(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo) ||
        event->matches(QKeySequence::Delete) || event->matches(QKeySequence::DeleteEndOfWord) ||
        event->matches(QKeySequence::DeleteStartOfWord))
        return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    // Keys that carry no text, such as arrows, end here as false.
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace norva::platform::dbctrls
