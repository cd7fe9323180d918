#pragma once

#include <QLineEdit>
#include <functional>

namespace norva::platform::db {
class Field;
}

namespace norva::platform::dbctrls {

class DataSource;
class FieldDataLink;

// A one-line edit bound to a field. It shows the field (through its edit mask), puts the dataset
// into edit state when the user starts typing (if the data source allows), and writes the text
// into the field when it loses the focus within its window, when the dataset posts, or on
// updateRecord(). Esc gives back the field's value while the text is still unwritten.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    using ExitHandler = std::function<void(QObject* sender)>;
    // `key` set to 0 swallows the key.
    using KeyDownHandler = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers)>;

    explicit DBEdit(QWidget* parent = nullptr);
    ~DBEdit() override;

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& name);
    QString dataField() const;
    db::Field* field() const;

    // Text typed since the field was last shown.
    bool isModified() const { return m_modified; }
    // Writes the text into the field when it was changed; throws what the field throws (a
    // value it cannot hold, an incomplete mask).
    void updateRecord();
    // Shows the field's value again, dropping what was typed.
    void reset();

    // Runs after the text was written on leaving the edit. Detach with setOnExit({}) and put
    // back what onExit() returned.
    void setOnExit(ExitHandler handler) { m_onExit = std::move(handler); }
    ExitHandler onExit() const { return m_onExit; }
    void setOnKeyDown(KeyDownHandler handler) { m_onKeyDown = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void load();
    bool ensureEditing();
    void textWasEdited();

    FieldDataLink* m_link;
    bool m_modified = false;
    bool m_loading = false;
    bool m_selfEdit = false;
    ExitHandler m_onExit;
    KeyDownHandler m_onKeyDown;
};

} // namespace norva::platform::dbctrls
