#pragma once

#include "platform/dbctrls/DataEditControl.h"

#include <QLineEdit>
#include <functional>

namespace norva::platform::dbctrls {

// A one-line edit bound to a field. It shows the field (through its edit mask), puts the dataset
// into edit state when the user starts typing (if the data source allows), and writes the text
// into the field when it loses the focus within its window, when the dataset posts, or on
// updateRecord(). Esc gives back the field's value while the text is still unwritten.
class DBEdit : public QLineEdit, public DataEditControl {
    Q_OBJECT
public:
    // `key` set to 0 swallows the key.
    using KeyDownHandler = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers)>;

    explicit DBEdit(QWidget* parent = nullptr);
    ~DBEdit() override;

    // Text typed since the field was last shown (not QLineEdit's own flag).
    using DataEditControl::isModified;

    void setOnKeyDown(KeyDownHandler handler) { m_onKeyDown = std::move(handler); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField(const db::Field* field) override;
    QVariant typedValue(const db::Field& field) const override;
    void fieldWritten() override;

    KeyDownHandler m_onKeyDown;
};

} // namespace norva::platform::dbctrls
