#pragma once

#include <QSize>
#include <QWidget>

class QHBoxLayout;

namespace norva::platform::ui {

// A row of controls from the left, buttons of one size.
class ToolBar : public QWidget {
    Q_OBJECT

public:
    ToolBar(const QString& name, QWidget* parent, QSize buttonSize);

    QSize buttonSize() const { return m_buttonSize; }
    // Adds at the right end; a control without a fixed size gets the button size.
    void addControl(QWidget* control);
    // A thin gap between groups of buttons.
    QWidget* addDivider(const QString& name);

private:
    QHBoxLayout* m_layout;
    QSize m_buttonSize;
};

} // namespace norva::platform::ui
