#pragma once

#include "platform/ui/WaitCursor.h"

#include <QProgressDialog>
#include <optional>

namespace norva::framework {

// The modal progress of a long export: how many rows are written, and "Cancelar". It shows itself
// at the first report of progress, so that a short list is written without a window flashing by;
// until then the wait cursor says that the statement runs.
class ExportProgressDialog : public QProgressDialog {
    Q_OBJECT
public:
    // `expectedRows`, when known, turns the bar into a proportion.
    explicit ExportProgressDialog(QWidget* parent, qint64 expectedRows = -1);
    ~ExportProgressDialog() override;

    // Shows the rows written so far and lets the user press "Cancelar"; false once pressed.
    bool advance(qint64 rows);
    // The rows are written; the file is being completed and can no longer be cancelled.
    void finishing();

private:
    void showNow();

    qint64 m_expected;
    std::optional<platform::ui::WaitCursor> m_waitCursor;
};

} // namespace norva::framework
