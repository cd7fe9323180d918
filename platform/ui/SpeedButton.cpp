/*
 * Sets up a text-only button whose hint and navy style can be changed later.
 */
#include "platform/ui/SpeedButton.h"

#include "platform/ui/Fonts.h"

namespace norva::platform::ui {

SpeedButton::SpeedButton(const QString& name, const QString& caption, QWidget* parent)
    : QToolButton(parent) {
    setObjectName(name);
    setText(caption);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void SpeedButton::setHint(const QString& hint, bool shown) {
    m_hint = hint;
    // The property exposes the hint to code that knows only QObject, even when no tool tip shows.
    setProperty("hint", hint);
    setToolTip(shown ? hint : QString());
}

void SpeedButton::setNavyBold() {
    QFont f = Fonts::msSansSerif();
    f.setBold(true);
    setFont(f);
    QPalette p = palette();
    // Both text roles are set, so the colour holds whichever one the style draws with.
    p.setColor(QPalette::ButtonText, Fonts::navy());
    p.setColor(QPalette::WindowText, Fonts::navy());
    setPalette(p);
}

} // namespace norva::platform::ui
