#pragma once

#include <QWidget>

namespace norva::platform::ui {

// A single sunken line along the bottom of its parent, whatever the parent's size.
class Bevel : public QWidget {
    Q_OBJECT

public:
    Bevel(const QString& name, QWidget* parent, int height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void dock();
};

} // namespace norva::platform::ui
