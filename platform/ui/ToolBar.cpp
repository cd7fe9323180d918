/*
 * Lays controls out in a row whose last layout item is a stretch, which takes up the spare width
 * and keeps them to the left.
 */
#include "platform/ui/ToolBar.h"

#include <QFrame>
#include <QHBoxLayout>

namespace norva::platform::ui {

ToolBar::ToolBar(const QString& name, QWidget* parent, QSize buttonSize)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_buttonSize(buttonSize) {
    setObjectName(name);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
}

void ToolBar::addControl(QWidget* control) {
    control->setParent(this);
    // Differing minimum and maximum sizes mean the size is not fixed yet.
    if (control->minimumSize() != control->maximumSize())
        control->setFixedSize(m_buttonSize);
    // Inserts just before the stretch: the first control goes to index 0, the second to 1.
    m_layout->insertWidget(m_layout->count() - 1, control, 0, Qt::AlignVCenter);
}

QWidget* ToolBar::addDivider(const QString& name) {
    auto* divider = new QFrame(this);
    divider->setObjectName(name);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    // Fixed beforehand, so addControl() keeps this size.
    divider->setFixedSize(8, m_buttonSize.height() - 4);
    addControl(divider);
    return divider;
}

} // namespace norva::platform::ui
