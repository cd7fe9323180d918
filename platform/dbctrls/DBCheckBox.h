#pragma once

#include "platform/dbctrls/DataControl.h"

#include <QCheckBox>

namespace norva::platform::dbctrls {

// A check box bound to a field: checked when the field's text is the checked value, unchecked
// otherwise. A click that changes it writes the checked or unchecked value at once (starting an
// edit when the data source allows; without that the click does nothing).
class DBCheckBox : public QCheckBox, public DataControl {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    ~DBCheckBox() override;

    // Defaults "1" and "0"; compared without regard to case.
    void setValueChecked(const QString& v);
    QString valueChecked() const { return m_checked; }
    void setValueUnchecked(const QString& v);
    QString valueUnchecked() const { return m_unchecked; }

protected:
    void nextCheckState() override;

private:
    void load() override;

    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
};

} // namespace norva::platform::dbctrls
