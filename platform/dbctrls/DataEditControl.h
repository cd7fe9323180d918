#pragma once

#include "platform/dbctrls/DataControl.h"

#include <QVariant>
#include <functional>

class QFocusEvent;
class QKeyEvent;

namespace norva::platform::dbctrls {

// A data-aware control the user types into (edit, memo): typing starts an edit when the data
// source allows, and the text is written into the field on leaving the control within its window,
// when the dataset posts, or on updateRecord().
class DataEditControl : public DataControl {
public:
    using ExitHandler = std::function<void(QObject* sender)>;

    // Text typed since the field was last shown.
    bool isModified() const { return m_modified; }
    // Writes the text into the field when it was changed; throws what the field throws (a
    // value it cannot hold, an incomplete mask).
    void updateRecord();
    // Shows the field's value again, dropping what was typed.
    void reset() { load(); }

    // Runs after the text was written on leaving the control. Detach with setOnExit({}) and put
    // back what onExit() returned.
    void setOnExit(ExitHandler handler) { m_onExit = std::move(handler); }
    ExitHandler onExit() const { return m_onExit; }

protected:
    explicit DataEditControl(QObject* control);

    // Shows the field (nullptr: none) in the control.
    virtual void showField(const db::Field* field) = 0;
    // The value to store for what was typed; throws when the text cannot be stored.
    virtual QVariant typedValue(const db::Field& field) const = 0;
    // After the typed value went into the field.
    virtual void fieldWritten() { m_modified = false; }

    // The control's text changed: typed by the user unless the control is showing the field.
    void textTyped();
    // A key that would change the text of a writable control while the dataset may not change:
    // the control must swallow it.
    bool refusesKey(QKeyEvent* event, bool readOnly);
    // Focus leaving the control: writes the text and runs the exit handler. False when the text
    // could not be written (the error was shown); the control takes the focus back.
    bool leave(QFocusEvent* event);

private:
    void load() final;

    bool m_modified = false;
    bool m_loading = false;
    ExitHandler m_onExit;
};

} // namespace norva::platform::dbctrls
