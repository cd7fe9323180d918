#pragma once

#include "platform/dbctrls/DataSource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace norva::platform::db {
class Field;
class Query;
} // namespace norva::platform::db

namespace norva::platform::dbctrls {

// Binds one control to one field of a data source: finds the field (its object changes every
// time the dataset opens), tells the control when to show the field again, and lets the
// dataset ask the control for what is being typed before it posts.
class FieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit FieldDataLink(QObject* control);
    ~FieldDataLink() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    void setFieldName(const QString& name);
    const QString& fieldName() const { return m_fieldName; }

    db::Query* dataSet() const;
    // The bound field; nullptr while the dataset is closed or has no such field.
    db::Field* field() const;
    bool active() const;
    bool editing() const;
    // Typing may change the field: it is being edited, or automatic edit can start an edit.
    bool canModify() const;
    // See DataSource::edit().
    bool edit();

    // The control's writer of what is being typed; updateRecord() runs it (and lets its
    // exception through).
    void setWriter(std::function<void()> writer) { m_writer = std::move(writer); }
    void updateRecord();

Q_SIGNALS:
    // The control should show the field's value again.
    void dataChanged();

private:
    QPointer<DataSource> m_source;
    QString m_fieldName;
    std::function<void()> m_writer;
};

} // namespace norva::platform::dbctrls
