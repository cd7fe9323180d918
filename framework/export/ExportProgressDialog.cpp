/*
 * Drives a modal progress window from the export loop: the constructor prepares it without showing
 * it and takes the wait cursor, advance() reports rows and pumps events, and finishing() locks the
 * window for the last step. A press on the cancel button reaches the export only through
 * advance()'s result.
 */
#include "framework/export/ExportProgressDialog.h"

#include <QApplication>
#include <QLocale>
#include <QPushButton>

namespace norva::framework {

ExportProgressDialog::ExportProgressDialog(QWidget* parent, qint64 expectedRows)
    : QProgressDialog(parent)
    , m_expected(expectedRows) {
    setObjectName(QStringLiteral("ExportProgress"));
    setWindowTitle(tr("Exportar"));
    setLabelText(tr("Exportando as linhas da lista..."));
    setCancelButtonText(tr("Cancelar"));
    setWindowModality(Qt::ApplicationModal);
    // Reaching the maximum must not reset or hide the window, since the file is still to be
    // completed.
    setAutoClose(false);
    setAutoReset(false);
    // Shown by advance(), not by the dialog's own timer.
    setMinimumDuration(std::numeric_limits<int>::max());
    setMinimumWidth(380);
    if (m_expected > 0 && m_expected <= std::numeric_limits<int>::max())
        setRange(0, int(m_expected));
    else
        setRange(0, 0);
    m_waitCursor.emplace();
}

ExportProgressDialog::~ExportProgressDialog() = default;

void ExportProgressDialog::showNow() {
    if (isVisible())
        return;
    m_waitCursor.reset();
    show();
    raise();
}

bool ExportProgressDialog::advance(qint64 rows) {
    // A cancelled dialog has hidden itself, and going on would show it again.
    if (wasCanceled())
        return false;
    setLabelText(tr("Exportando as linhas da lista...\n%1 linha(s) gravada(s).")
                     .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(rows)));
    // Surplus rows hold the bar at its end: 620 of 500 sets 500.
    if (maximum() > 0)
        setValue(int(std::min<qint64>(rows, maximum())));
    showNow();
    QApplication::processEvents();
    return !wasCanceled();
}

void ExportProgressDialog::finishing() {
    if (!isVisible())
        return;
    setLabelText(tr("Gravando o arquivo..."));
    if (QPushButton* cancel = findChild<QPushButton*>())
        cancel->setEnabled(false);
    QApplication::processEvents();
}

} // namespace norva::framework
