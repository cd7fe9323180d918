/*
 * Lets the user correct the link between fields and file columns and see its effect on the first
 * rows. Each field has a combo box, and the combo boxes themselves hold the current choice: map()
 * reads it back from them. A change in one of them rebuilds the preview table, and accepting is
 * refused while a required field has no column.
 */
#include "framework/import/ImportMappingDialog.h"

#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringListModel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace norva::framework {

namespace {

// What a preview cell and a column's title show at most: a cell may hold thousands of characters,
// which the table would lay out whole.
constexpr int kShownCell = 200;
constexpr int kShownTitle = 60;

} // namespace

ImportMappingDialog::ImportMappingDialog(QWidget* parent, const QString& fileName,
                                         const QString& format, const QVector<ImportField>& fields,
                                         const QStringList& titles,
                                         const QVector<ImportRow>& preview, const QVector<int>& map,
                                         const QVector<int>& required)
    : QDialog(parent)
    , m_fields(fields)
    , m_preview(preview)
    , m_required(required) {
    setObjectName(QStringLiteral("ImportMapping"));
    setWindowTitle(tr("Importar - colunas do arquivo"));
    auto* top = new QVBoxLayout(this);
    auto* file = new QLabel(tr("Arquivo: %1").arg(fileName), this);
    file->setObjectName(QStringLiteral("Arquivo"));
    top->addWidget(file);
    if (!format.isEmpty()) {
        auto* kind = new QLabel(tr("Formato: %1").arg(format), this);
        kind->setObjectName(QStringLiteral("Formato"));
        top->addWidget(kind);
    }
    top->addWidget(new QLabel(
        tr("Escolha a coluna do arquivo que vai para cada campo (as colunas foram ligadas aos "
           "campos pelos títulos):"),
        this));

    // One list of the columns for every field's choice: a file of thousands of columns fills it
    // once, not once per field.
    QStringList columnTitles{tr("(não importar)")};
    for (qsizetype c = 0; c < titles.size(); ++c)
        columnTitles << (titles.at(c).isEmpty()
                             ? tr("(coluna %1)").arg(c + 1)
                             : ImportReader::shortened(titles.at(c).simplified(), kShownTitle));
    auto* columnList = new QStringListModel(columnTitles, this);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (qsizetype f = 0; f < fields.size(); ++f) {
        auto* combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("Coluna_") + fields.at(f).name);
        combo->setMinimumWidth(240);
        // The width comes from the 24 characters set below, not from the entries, so a long column
        // title does not widen the form.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(24);
        combo->setModel(columnList);
        // Entry 0 is "(não importar)", so column c stands at entry c + 1: a mapped 2 selects entry
        // 3, and -1 or a field beyond the end of the map selects entry 0.
        combo->setCurrentIndex(f < map.size() && map.at(f) >= 0 ? map.at(f) + 1 : 0);
        // Connected only after the model and the index are set: a change signaled earlier would
        // run fillPreview() while m_table is still null and m_combos incomplete.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { fillPreview(); });
        m_combos << combo;
        QString label = fields.at(f).title;
        if (required.contains(int(f)))
            label += QStringLiteral(" *");
        form->addRow(label, combo);
    }
    auto* columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addStretch();
    top->addLayout(columns);

    top->addWidget(new QLabel(tr("Primeiras linhas do arquivo, como serão importadas:"), this));
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("Preview"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->setDefaultSectionSize(20);
    top->addWidget(m_table, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("&Importar"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("B_OK"));
    QPushButton* cancel = buttons->addButton(tr("&Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("B_Cancela"));
    // accept() is virtual, so this reaches the override below with its check of the required
    // fields.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);
    // The initial selections were made before the signals were connected, so the first preview has
    // to be filled here.
    fillPreview();
    resize(820, 640);
}

ImportMappingDialog::~ImportMappingDialog() = default;

// Undoes the shift of the combo boxes: entry 0 comes back as -1, entry 3 as column 2. The result
// has one element per field, in the order of the fields.
QVector<int> ImportMappingDialog::map() const {
    QVector<int> out;
    for (const QComboBox* c : m_combos)
        out << c->currentIndex() - 1;
    return out;
}

// Rebuilds the table from the current choices: the line number first, then one column per mapped
// field, in field order and not in file order. With the map {2, -1, 0} the table shows the line,
// file column 2 and file column 0.
void ImportMappingDialog::fillPreview() {
    const QVector<int> columns = map();
    QStringList headers;
    QVector<int> shown;
    for (qsizetype f = 0; f < m_fields.size(); ++f)
        if (columns.at(f) >= 0) {
            headers << m_fields.at(f).title;
            shown << columns.at(f);
        }
    // Clearing drops items and headers but keeps the dimensions, so both counts are set again
    // afterwards.
    m_table->clear();
    m_table->setColumnCount(int(shown.size() + 1));
    m_table->setHorizontalHeaderLabels(QStringList{tr("Linha")} + headers);
    m_table->setRowCount(int(m_preview.size()));
    for (qsizetype r = 0; r < m_preview.size(); ++r) {
        const ImportRow& row = m_preview.at(r);
        m_table->setItem(int(r), 0, new QTableWidgetItem(QString::number(row.line)));
        for (qsizetype c = 0; c < shown.size(); ++c) {
            const int col = shown.at(c);
            // A row may have fewer cells than there are titles; a column beyond its end shows as
            // an empty cell.
            const QVariant cell = col < row.cells.size() ? row.cells.at(col) : QVariant();
            m_table->setItem(int(r), int(c + 1),
                             new QTableWidgetItem(ImportReader::shortened(
                                 ImportReader::cellText(cell), kShownCell)));
        }
    }
    m_table->verticalHeader()->hide();
    m_table->resizeColumnsToContents();
}

// Stops at the first required field without a column, names it and moves the focus to its combo
// box. Returning without calling the base class keeps the dialog open.
void ImportMappingDialog::accept() {
    const QVector<int> columns = map();
    for (int f : std::as_const(m_required))
        if (columns.value(f, -1) < 0) {
            platform::ui::Messages::warning(
                tr("Escolha a coluna do campo \"%1\": ele é obrigatório.")
                    .arg(m_fields.at(f).title));
            m_combos.at(f)->setFocus();
            return;
        }
    QDialog::accept();
}

} // namespace norva::framework
