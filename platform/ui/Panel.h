#pragma once

#include <QFrame>

namespace norva::platform::ui {

// A plain rectangle in one colour that holds other controls.
class Panel : public QFrame {
    Q_OBJECT

public:
    Panel(const QString& name, QWidget* parent, const QColor& color = Qt::white);
    void setColor(const QColor& color);
};

} // namespace norva::platform::ui
