#pragma once

#include <QToolButton>

namespace norva::platform::ui {

// A flat tool-bar button that never takes the focus, so the focused field stays where it is.
class SpeedButton : public QToolButton {
    Q_OBJECT

public:
    SpeedButton(const QString& name, const QString& caption, QWidget* parent);

    // The hint is kept either way; it shows as a tool tip only when `shown`.
    void setHint(const QString& hint, bool shown = true);
    QString hint() const { return m_hint; }
    // Navy, bold, the screens' usual button font.
    void setNavyBold();

private:
    QString m_hint;
};

} // namespace norva::platform::ui
