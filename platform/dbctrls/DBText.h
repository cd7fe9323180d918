#pragma once

#include <QLabel>

namespace norva::platform::dbctrls {

class DataSource;
class FieldDataLink;

// A label that shows a field's value as text (through its edit mask).
class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
    ~DBText() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;

private:
    void load();

    FieldDataLink* m_link;
};

} // namespace norva::platform::dbctrls
