#pragma once

#include <QString>

class QObject;

namespace norva::platform::db {
class Field;
}

namespace norva::platform::dbctrls {

class DataSource;
class FieldDataLink;

// What every data-aware control has besides its widget: the link to one field of a data source,
// whose value the control shows again whenever the dataset opens, moves or changes it, except
// while the control itself is writing it.
class DataControl {
public:
    DataControl(const DataControl&) = delete;
    DataControl& operator=(const DataControl&) = delete;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;
    // The bound field; nullptr while the dataset is closed or has no such field.
    db::Field* field() const;

protected:
    // `control` is the widget itself; it owns the link and is the sender of guarded calls.
    explicit DataControl(QObject* control);
    virtual ~DataControl();

    // Shows the field's value (or nothing without a field).
    virtual void load() = 0;

    FieldDataLink* link() const { return m_link; }
    QObject* control() const { return m_control; }

    // Runs `write`, a change of the field by this control, without showing the field again
    // meanwhile (the change would reload what the user is still typing).
    template <typename F> void writing(F&& write) {
        m_selfEdit = true;
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_selfEdit};
        write();
    }

    // Puts the dataset into edit state when the user starts changing the control; false when it
    // may not change (the control then keeps showing the field). A failure goes to the
    // application's exception handler.
    bool ensureEditing();

private:
    QObject* m_control;
    FieldDataLink* m_link;
    bool m_selfEdit = false;
};

} // namespace norva::platform::dbctrls
