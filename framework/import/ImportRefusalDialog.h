#pragma once

#include "framework/import/ImportRefusalList.h"

#include <QDialog>

class QTableWidget;

namespace norva::framework {

class ImportReader;

// The lines of a file that an import refused, with the line, the field and the reason, which the
// user can save as CSV or XLSX to correct the file. When there are good lines to import, the user
// chooses between importing only those ("Importar as linhas boas": the dialog is accepted) and
// importing nothing.
class ImportRefusalDialog : public QDialog {
    Q_OBJECT

public:
    // `file`: the file the refusals are about, when its refused lines are to be saved whole.
    ImportRefusalDialog(QWidget* parent, const QString& summary, const ImportRefusalList& refusals,
                        qint64 goodLines, ImportReader* file = nullptr);
    ~ImportRefusalDialog() override;

    // Writes the list to the file the user chooses; false when none was written.
    bool exportList();
    // The list as a file: CSV or XLSX by the format given. With the file the refusals are about,
    // one row per refused line: its number, its fields and reasons, and then the line itself,
    // every cell under the file's own title, so that the rows can be corrected and imported
    // again as they are. Without it, one row per refusal listed.
    static void writeList(const ImportRefusalList& refusals, ImportReader* file,
                          const QString& path, bool xlsx);

private:
    ImportRefusalList m_refusals;
    ImportReader* m_file = nullptr;
    QTableWidget* m_table = nullptr;
};

} // namespace norva::framework
