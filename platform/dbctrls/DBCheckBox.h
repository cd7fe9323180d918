#pragma once

#include <QCheckBox>

namespace norva::platform::db {
class Field;
}

namespace norva::platform::dbctrls {

class DataSource;
class FieldDataLink;

// A check box bound to a field: checked when the field's text is the checked value, unchecked
// otherwise. A click that changes it writes the checked or unchecked value at once (starting an
// edit when the data source allows; without that the click does nothing).
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);
    ~DBCheckBox() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;
    db::Field* field() const;

    // Defaults "1" and "0"; compared without regard to case.
    void setValueChecked(const QString& v);
    QString valueChecked() const { return m_checked; }
    void setValueUnchecked(const QString& v);
    QString valueUnchecked() const { return m_unchecked; }

protected:
    void nextCheckState() override;

private:
    void load();

    FieldDataLink* m_link;
    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
    bool m_selfEdit = false;
};

} // namespace norva::platform::dbctrls
