#pragma once

#include <QPlainTextEdit>
#include <functional>

namespace norva::platform::db {
class Field;
}

namespace norva::platform::dbctrls {

class DataSource;
class FieldDataLink;

// A multi-line edit bound to a (memo) field; it behaves as DBEdit: typing starts an edit when the
// data source allows, the text is written on leaving it, on post, or on updateRecord().
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using ExitHandler = std::function<void(QObject* sender)>;

    explicit DBMemo(QWidget* parent = nullptr);
    ~DBMemo() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;
    db::Field* field() const;

    bool isModified() const { return m_modified; }
    void updateRecord();
    void reset();

    void setOnExit(ExitHandler handler) { m_onExit = std::move(handler); }
    ExitHandler onExit() const { return m_onExit; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void load();
    bool ensureEditing();
    void textWasChanged();

    FieldDataLink* m_link;
    bool m_modified = false;
    bool m_loading = false;
    bool m_selfEdit = false;
    ExitHandler m_onExit;
};

} // namespace norva::platform::dbctrls
