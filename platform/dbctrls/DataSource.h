#pragma once

#include "platform/dataset/Query.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace norva::platform::dbctrls {

class FieldDataLink;

// What data controls are bound to: a dataset, and whether typing into a control may put the
// dataset into edit state by itself (automatic edit, on by default).
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* owner = nullptr);
    ~DataSource() override;

    void setDataSet(db::Query* dataSet);
    db::Query* dataSet() const { return m_dataSet; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool autoEdit() const { return m_autoEdit; }

    db::DataSetState state() const;
    // True when the dataset is in edit or insert state, after starting an edit if it was
    // browsing and automatic edit is on. Throws what the dataset throws.
    bool edit();

    // For the controls: each writes what is being typed before the dataset posts.
    void addLink(FieldDataLink* link);
    void removeLink(FieldDataLink* link);

Q_SIGNALS:
    void dataSetReplaced();
    void activeChanged(); // opened or closed
    void stateChanged();
    void currentChanged();
    void fieldChanged(int index);
    void rowsReset();

private:
    void updateRecord();

    QPointer<db::Query> m_dataSet;
    bool m_autoEdit = true;
    QList<FieldDataLink*> m_links;
    QList<QMetaObject::Connection> m_connections;
    int m_hook = 0;
};

} // namespace norva::platform::dbctrls
