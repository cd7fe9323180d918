/*
 * Reports the reading of a file on a scale of 0 to 1000, with a wait cursor standing in until the
 * first report shows the window.
 */
#include "framework/import/ImportProgressDialog.h"

#include <QApplication>
#include <QLocale>

namespace norva::framework {

ImportProgressDialog::ImportProgressDialog(QWidget* parent, const QString& what)
    : QProgressDialog(parent)
    , m_what(what) {
    setObjectName(QStringLiteral("ImportProgress"));
    setWindowTitle(tr("Importar"));
    setLabelText(what);
    setCancelButtonText(tr("&Cancelar"));
    setWindowModality(Qt::ApplicationModal);
    // Without these two the dialog would reset and hide itself on reaching 1000.
    setAutoClose(false);
    setAutoReset(false);
    // Keeps the base class's own timer from showing the window; advance() does that.
    setMinimumDuration(std::numeric_limits<int>::max());
    setMinimumWidth(380);
    setRange(0, 1000);
    m_waitCursor.emplace();
}

ImportProgressDialog::~ImportProgressDialog() = default;

bool ImportProgressDialog::advance(double position, qint64 lines) {
    if (wasCanceled())
        return false;
    setLabelText(m_what + QLatin1Char('\n') +
                 tr("%1 linha(s) lida(s).")
                     .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(lines)));
    setValue(int(std::clamp(position, 0.0, 1.0) * 1000));
    if (!isVisible()) {
        m_waitCursor.reset();
        show();
        raise();
    }
    // Delivers a pending click on the cancel button, hence the second check.
    QApplication::processEvents();
    return !wasCanceled();
}

} // namespace norva::framework
