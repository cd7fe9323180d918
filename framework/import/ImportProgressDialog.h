#pragma once

#include "platform/ui/WaitCursor.h"

#include <QProgressDialog>
#include <optional>

namespace norva::framework {

// The modal progress of one pass of an import over its file: how far the reading is, how many
// lines were read, and "Cancelar". It shows itself at the first report, so that a short file
// goes by without a window flashing.
class ImportProgressDialog : public QProgressDialog {
    Q_OBJECT

public:
    ImportProgressDialog(QWidget* parent, const QString& what);
    ~ImportProgressDialog() override;

    // False once "Cancelar" was pressed.
    bool advance(double position, qint64 lines);

private:
    QString m_what;
    std::optional<platform::ui::WaitCursor> m_waitCursor;
};

} // namespace norva::framework
