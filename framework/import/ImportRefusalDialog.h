#pragma once

#include "framework/import/ImportRefusal.h"

#include <QDialog>
#include <QVector>

class QTableWidget;

namespace norva::framework {

// The lines of a file that an import refused, with the line, the field and the reason, which the
// user can save as CSV or XLSX to correct the file. When there are good lines to import, the user
// chooses between importing only those ("Importar as linhas boas": the dialog is accepted) and
// importing nothing.
class ImportRefusalDialog : public QDialog {
    Q_OBJECT

public:
    ImportRefusalDialog(QWidget* parent, const QString& summary,
                        const QVector<ImportRefusal>& refusals, qint64 goodLines);
    ~ImportRefusalDialog() override;

    // Writes the list to the file the user chooses; false when none was written.
    bool exportList();
    // The list as a file: CSV or XLSX by the format given.
    static void writeList(const QVector<ImportRefusal>& refusals, const QString& path, bool xlsx);

private:
    QVector<ImportRefusal> m_refusals;
    QTableWidget* m_table = nullptr;
};

} // namespace norva::framework
