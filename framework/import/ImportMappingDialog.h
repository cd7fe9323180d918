#pragma once

#include "framework/import/ImportField.h"
#include "framework/import/ImportReader.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QTableWidget;

namespace norva::framework {

// Which column of the file goes into each field, as the titles matched it and as the user changes
// it, with the first lines of the file shown as they would be taken in.
class ImportMappingDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPreviewRows = 20;

    // `format`: what kind of file it is, as the reader tells (ImportReader::format()).
    // `required`: fields that must have a column.
    ImportMappingDialog(QWidget* parent, const QString& fileName, const QString& format,
                        const QVector<ImportField>& fields, const QStringList& titles,
                        const QVector<ImportRow>& preview, const QVector<int>& map,
                        const QVector<int>& required);
    ~ImportMappingDialog() override;

    QVector<int> map() const;

    void accept() override;

private:
    void fillPreview();

    QVector<ImportField> m_fields;
    QVector<ImportRow> m_preview;
    QVector<int> m_required;
    QVector<QComboBox*> m_combos;
    QTableWidget* m_table = nullptr;
};

} // namespace norva::framework
