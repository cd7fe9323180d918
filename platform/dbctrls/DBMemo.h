#pragma once

#include "platform/dbctrls/DataEditControl.h"

#include <QPlainTextEdit>

namespace norva::platform::dbctrls {

// A multi-line edit bound to a (memo) field; it behaves as DBEdit: typing starts an edit when the
// data source allows, the text is written on leaving it, on post, or on updateRecord().
class DBMemo : public QPlainTextEdit, public DataEditControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);
    ~DBMemo() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showField(const db::Field* field) override;
    QVariant typedValue(const db::Field& field) const override;
};

} // namespace norva::platform::dbctrls
