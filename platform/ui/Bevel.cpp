/*
 * Draws a two-tone line and keeps itself glued to the parent's bottom edge. An event filter on the
 * parent calls dock() at each resize, which stretches the widget to the full width and raises it
 * above its siblings.
 */
#include "platform/ui/Bevel.h"

#include <QEvent>
#include <QPainter>

namespace norva::platform::ui {

Bevel::Bevel(const QString& name, QWidget* parent, int height)
    : QWidget(parent) {
    setObjectName(name);
    setFixedHeight(height);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The parent is used at once, here and in dock(), so it must not be null.
    parent->installEventFilter(this);
    dock();
}

bool Bevel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        dock();
    return QWidget::eventFilter(watched, event);
}

void Bevel::dock() {
    QWidget* p = parentWidget();
    setGeometry(0, p->height() - height(), p->width(), height());
    raise();
}

void Bevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The last two rows: with height 2, grey at y = 0 and white at y = 1.
    const int y = height() - 2;
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(0, y, width(), y);
    painter.setPen(Qt::white);
    painter.drawLine(0, y + 1, width(), y + 1);
}

} // namespace norva::platform::ui
