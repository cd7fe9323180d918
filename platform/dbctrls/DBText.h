#pragma once

#include "platform/dbctrls/DataControl.h"

#include <QLabel>

namespace norva::platform::dbctrls {

// A label that shows a field's value as text (through its edit mask).
class DBText : public QLabel, public DataControl {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
    ~DBText() override;

private:
    void load() override;
};

} // namespace norva::platform::dbctrls
