/*
 * Lets the user pick one row, or mark several, from a caller's statement and returns their texts
 * as a list. Open wraps the statement, opens it, fills the column box and runs the dialog; doShow
 * queues a first search so that the status filter applies from the start. A search rebuilds the
 * statement from baseLines, adds its conditions and reopens the query. Open sets m_multi and
 * m_situacao, which steer columns, filter, drawing and result. parametrosPesquisa lasts for one
 * use and must stay intact until buildResult has run.
 */
#include "lookup/TF_PesquisaGlobal5Report.h"

#include "platform/dataset/Query.h"
#include "platform/dataset/UpdateSql.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <stdexcept>

namespace norva::lookup {

using namespace norva::platform::ui;
using platform::db::Field;
using platform::dbctrls::DBGrid;
using platform::dbctrls::DBGridColumn;

namespace {

const QString kSel = QStringLiteral("SEL");
// The flag has a fixed place, the last grid column, so cell drawing can read it without looking up
// a field name.
constexpr int kAtivoColumn = TF_PesquisaGlobal5Report::kGridColumns - 1;

// Returns the last match, or -1 for none or for an empty name. Only the list entries are
// upper-cased, so upperName must already be in upper case: with ID, Ativo, ATIVO and "ATIVO" the
// answer is 2.
int lastPositionNamed(const QStringList& names, const QString& upperName) {
    int found = -1;
    for (int i = 0; i < names.size(); ++i)
        if (!upperName.isEmpty() && names.at(i).toUpper() == upperName)
            found = i;
    return found;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : WordSearchDialog(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setPosition(Position::Designed);
    setClientSize(526, 380);
    // Marks are edits kept in the cache: an update object without statements makes the rows
    // editable while nothing can ever be written back.
    UPD_Query = new platform::db::UpdateSql(this);
    UPD_Query->setObjectName(QStringLiteral("UPD_Query"));
    Query->setCachedUpdates(true);
    Query->setUpdateObject(UPD_Query);
    resetParametros();
}

// Replacing the whole struct also clears a nomeCampoAtivo that Open filled in by itself, which
// would otherwise carry over to the next statement.
void TF_PesquisaGlobal5Report::resetParametros() {
    parametrosPesquisa = TParametrosPesquisa();
}

QStringList TF_PesquisaGlobal5Report::operatorItems() const {
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QWidget* TF_PesquisaGlobal5Report::searchButton() const {
    return B_Localiza;
}

void TF_PesquisaGlobal5Report::layoutControls() {
    // cxGrid1 is a second name for the base class's grid, not another widget. It is opened for
    // editing so that the check column can be ticked; bindColumns makes the other columns
    // read-only.
    cxGrid1 = DBGrid1;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setReadOnly(false);
    cxGrid1->setOnDrawCell([this](int row, int column, DBGrid::CellStyle& style) {
        cxGrid1DBTableView1CustomDrawCell(row, column, style);
    });
    cxGrid1->setOnDblClick([this](QObject* sender) { cxGrid1DBTableView1DblClick(sender); });

    B_Localiza = addLocateButton([this](QObject* sender) { B_LocalizaClick(sender); },
                                 [this](QObject* sender) { Localizar1Click(sender); });
    QVBoxLayout* layout = layoutFifthGenerationPanel(4);

    pnlAtivo = new Panel(QStringLiteral("pnlAtivo"), this, palette().color(QPalette::Window));
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto* situacao = new QHBoxLayout(pnlAtivo);
    situacao->setContentsMargins(8, 0, 8, 4);
    situacao->setSpacing(16);
    situacao->addWidget(chkAtivos);
    situacao->addWidget(chkInativos);
    situacao->addStretch(1);
    layout->addWidget(pnlAtivo);
    layout->addWidget(cxGrid1, 1);

    pnlMultiplasSelecao =
        new Panel(QStringLiteral("pnlMultiplasSelecao"), this, palette().color(QPalette::Window));
    auto* marks = new QHBoxLayout(pnlMultiplasSelecao);
    marks->setContentsMargins(6, 3, 6, 3);
    marks->setSpacing(4);
    const struct {
        SpeedButton** button;
        const char* name;
    } buttons[] = {
        {&b_SelecionarTodos, "b_SelecionarTodos"},
        {&b_DesmarcarTodos, "b_DesmarcarTodos"},
        {&b_InverterSelecao, "b_InverterSelecao"},
    };
    for (const auto& b : buttons) {
        *b.button = new SpeedButton(QLatin1String(b.name), QString(), pnlMultiplasSelecao);
        (*b.button)->setNavyBold();
        marks->addWidget(*b.button);
    }
    marks->addStretch(1);
    layout->addWidget(pnlMultiplasSelecao);

    platform::ui::connect(Word_Search, &QLineEdit::textChanged, this,
                          [this] { B_Localiza->setEnabled(!Word_Search->text().isEmpty()); });
    // The clicked signal comes from user action and not from setChecked, so presetting the boxes
    // in code does not start a search.
    platform::ui::connect(chkAtivos, &QCheckBox::clicked, this,
                          [this] { B_LocalizaClick(chkAtivos); });
    platform::ui::connect(chkInativos, &QCheckBox::clicked, this,
                          [this] { B_LocalizaClick(chkInativos); });
    platform::ui::connect(b_SelecionarTodos, &QToolButton::clicked, this,
                          [this] { b_SelecionarTodosClick(b_SelecionarTodos); });
    platform::ui::connect(b_DesmarcarTodos, &QToolButton::clicked, this,
                          [this] { b_DesmarcarTodosClick(b_DesmarcarTodos); });
    platform::ui::connect(b_InverterSelecao, &QToolButton::clicked, this,
                          [this] { b_InverterSelecaoClick(b_InverterSelecao); });
}

// B_Localiza stands for the whole group made in layoutControls: while it is null, the check boxes
// and mark buttons are missing too.
void TF_PesquisaGlobal5Report::retranslateUi() {
    WordSearchDialog::retranslateUi();
    if (!B_Localiza)
        return;
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    // The caption is the hint: the buttons say what they do.
    const std::pair<SpeedButton*, QString> marks[] = {
        {b_SelecionarTodos, tr("Selecionar Todos")},
        {b_DesmarcarTodos, tr("Desmarcar Todos")},
        {b_InverterSelecao, tr("Inverter Seleção")},
    };
    for (const auto& [button, text] : marks) {
        button->setText(text);
        button->setHint(text, true);
    }
}

// The caller's statement becomes a derived table T, so conditions added later apply to its result
// columns, whatever WHERE it contains itself.
QStringList TF_PesquisaGlobal5Report::baseLines() const {
    return WordSearchSql::wrapped(QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                                  QStringLiteral(") T "));
}

// Maps query fields to a fixed set of grid columns. With multiple selection field 0 lands in the
// check column, so the statement must select its mark column first; otherwise fields shift right
// by one and the check column stays unbound and hidden.
void TF_PesquisaGlobal5Report::bindColumns() {
    const QStringList names = Query->fieldNames();
    const int shift = m_multi ? 0 : 1;
    // Stops before the loop below could write past the vector. The shift costs one place, so
    // single selection accepts one field fewer.
    if (names.size() + shift > kGridColumns)
        throw std::length_error(
            QStringLiteral("Pesquisa: o comando tem %1 colunas; a lista comporta %2.")
                .arg(names.size())
                .arg(kGridColumns - shift)
                .toStdString());
    const QString ativo = parametrosPesquisa.nomeCampoAtivo;
    const int ativoAt = lastPositionNamed(names, ativo);
    // Entries of the column box before SEL is taken out.
    const int c = int(names.size()) - (ativoAt >= 0 ? 1 : 0);
    // With SEL, ID, NOME, ATIVO in multiple mode, c is 3 and columns 1 to 2 show ID and NOME. With
    // ID, NOME, ATIVO in single mode, c is 2 and the same two columns show. The cut is by
    // position, so the flag is expected as the last field.
    const int lastShown = m_multi ? c - 1 : c;

    QVector<DBGridColumn> columns(kGridColumns);
    DBGridColumn& check = columns[0];
    check.name = QStringLiteral("grdColunSelecionado");
    check.checkBox = true;
    check.width = 41;
    check.visible = m_multi;
    for (int g = 1; g < kAtivoColumn; ++g) {
        DBGridColumn& d = columns[g];
        d.name = QStringLiteral("cxGrid1DBTableView1Column%1").arg(g + 1);
        d.readOnly = true;
        d.titleAlignment = Qt::AlignCenter;
        d.visible = g <= lastShown;
    }
    DBGridColumn& flag = columns[kAtivoColumn];
    flag.name = QStringLiteral("grdAtivo");
    flag.readOnly = true;
    flag.visible = false;
    flag.fieldName = ativo;
    // Column 0 and the flag column get no title. A statement that fills the whole grid puts its
    // last field in the flag column, replacing the name set just above.
    for (int i = 0; i < names.size(); ++i) {
        columns[i + shift].fieldName = names.at(i);
        if (i + shift > 0 && i + shift < kAtivoColumn)
            columns[i + shift].title = names.at(i);
    }
    cxGrid1->setColumns(columns);

    QHeaderView* header = cxGrid1->horizontalHeader();
    // Few columns share the width, with the check column kept fixed. Otherwise they are sized to
    // their contents first and the two explicit widths follow, since resizing afterwards would
    // overwrite them.
    if (c <= 3) {
        header->setSectionResizeMode(QHeaderView::Stretch);
        header->setSectionResizeMode(0, QHeaderView::Fixed);
    } else {
        header->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1->resizeColumnsToContents();
        cxGrid1->setColumnWidth(0, 41);
        cxGrid1->setColumnWidth(1, qMax(50, cxGrid1->columnWidth(1)));
    }
}

// Gives no value on cancel or on a failure before confirmation, an empty list when confirmed
// without a readable result, and otherwise the texts from buildResult.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    std::optional<QStringList> result;
    try {
        ensureControls();
        TParametrosPesquisa& p = parametrosPesquisa;
        m_multi = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(m_multi);
        // When the caller names no flag column, the text ATIVO anywhere in the statement, in any
        // case, is enough to assume one. This precedes m_situacao, which depends on the name.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        m_situacao = !p.nomeCampoAtivo.isEmpty();
        pnlAtivo->setVisible(m_situacao);
        // This first open has no search condition; it supplies the field names for the column box.
        reopenWith(baseLines());
        showSearchPanel(true);

        const QStringList names = Query->fieldNames();
        ComboBox1->clear();
        ComboBox1->addItems(names);
        if (const int at = lastPositionNamed(names, p.nomeCampoAtivo); at >= 0)
            ComboBox1->removeItem(at);
        // SEL is looked up by text, ignoring case, because taking out the flag may have shifted
        // the positions.
        if (m_multi)
            if (const int sel = ComboBox1->findText(kSel, Qt::MatchFixedString); sel >= 0)
                ComboBox1->removeItem(sel);
        // The defaults count from 1 within the reduced box. With SEL, ID, NOME, ATIVO in multiple
        // mode the box holds ID and NOME, so DefaultField 2 selects NOME; 0 or a number past the
        // end selects nothing.
        const int field = p.DefaultField.toInt() - 1;
        const int op = p.DefaultOperator.toInt() - 1;
        ComboBox1->setCurrentIndex(field >= 0 && field < ComboBox1->count() ? field : -1);
        ComboBox2->setCurrentIndex(op >= 0 && op < ComboBox2->count() ? op : -1);

        if (showModal() == ModalResult::Ok) {
            result = QStringList();
            Query->checkBrowseMode();
            *result = buildResult();
        }
    } catch (...) {
        // Whatever failed, the caller gets what was built (or no list) and the defaults back.
    }
    // Runs after failures too, and only after buildResult, which still needs ResultField.
    resetParametros();
    Query->close();
    return result;
}

// The list has two shapes. Single selection, or a list of just one row, gives the texts of all its
// columns; several rows in multiple mode give one text per marked row. With rows (1,10,A),
// (0,11,B), (1,12,C) and ResultField 1 the result is 10, 12.
QStringList TF_PesquisaGlobal5Report::buildResult() {
    QStringList list;
    if (!Query->active() || Query->isEmpty())
        return list;
    const int columns = Query->fieldCount();
    auto rowTexts = [&] {
        for (int i = 0; i < columns; ++i)
            list << Field::textOf(Query->fieldValue(i));
    };
    if (!m_multi) {
        rowTexts();
        return list;
    }
    Query->first();
    // The move serves as a test for a second row. When it fails, the lone row is returned whether
    // marked or not, and first() makes it current again.
    if (!Query->moveTo(1)) {
        Query->first();
        rowTexts();
        return list;
    }
    // ResultField counts from 0 here, unlike DefaultField in Open, because it goes straight to
    // fieldValue. An unusable index or a missing SEL throws, and Open's catch leaves the caller an
    // empty list.
    const int at = parametrosPesquisa.ResultField.toInt();
    const Field* sel = Query->findField(kSel);
    if (!sel || at < 0 || at >= columns)
        throw std::out_of_range("Pesquisa: coluna de resultado ou coluna SEL fora da lista.");
    for (Query->first(); !Query->eof(); Query->next())
        if (Query->fieldValue(sel->index()).toInt() == 1)
            list << Field::textOf(Query->fieldValue(at));
    return list;
}

// Each showing starts with active rows only. The boxes are set before the search is queued, since
// B_LocalizaClick reads them.
void TF_PesquisaGlobal5Report::doShow() {
    Word_Search->setFocus();
    Word_Search->selectAll();
    {
        const QSignalBlocker a(chkAtivos);
        const QSignalBlocker i(chkInativos);
        chkAtivos->setChecked(true);
        chkInativos->setChecked(false);
    }
    // Once the modal loop runs, so that a one-row result can close the dialog.
    QMetaObject::invokeMethod(
        this, [this] { guarded(this, [this] { B_LocalizaClick(this); }); }, Qt::QueuedConnection);
}

// After OK the parameters must survive the closing, because buildResult runs once showModal has
// returned.
void TF_PesquisaGlobal5Report::doClose(CloseAction&) {
    if (modalResult() != ModalResult::Ok)
        resetParametros();
}

// Starts from fresh baseLines, so conditions of earlier searches do not pile up. With a status
// column and neither box ticked, it stops before touching the query and the current rows stay.
void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject* Sender) {
    const bool ativos = chkAtivos->isChecked();
    const bool inativos = chkInativos->isChecked();
    if (m_situacao && !ativos && !inativos) {
        Messages::information(tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    QStringList lines = baseLines();
    {
        WaitCursor wait;
        WordSearchSql::replaceWhereLine(
            lines, WordSearchSql::whereLine(caseMode(), ComboBox1->currentText(),
                                            operadorSelecionado(), Word_Search->text()));
        // Must follow the where line, which the AND continues. For a flag named ATIVO, active
        // alone adds " AND ATIVO = 1 ", inactive alone " AND ATIVO = 0 ", and both together an
        // empty line, so neither status is filtered out.
        if (m_situacao) {
            const QString& flag = parametrosPesquisa.nomeCampoAtivo;
            if (ativos && !inativos)
                lines << QStringLiteral(" AND ") + flag + QStringLiteral(" = 1 ");
            else if (inativos && !ativos)
                lines << QStringLiteral(" AND ") + flag + QStringLiteral(" = 0 ");
            else
                lines << QString();
        }
        reopenWith(lines);
    }
    // Placed outside the block so that the wait cursor is gone before the rule runs, as it may
    // close the dialog.
    applySingleMatchRule(Sender);
}

void TF_PesquisaGlobal5Report::Localizar1Click(QObject*) {
    B_LocalizaClick(Localizar1);
    cxGrid1->setFocus();
}

// Writes the mark into the SEL field row by row; the posts stay in the query's cache. An empty or
// closed query is left alone, but rows without a SEL column are an error.
void TF_PesquisaGlobal5Report::markRows(Mark mark) {
    if (!Query->active() || Query->isEmpty())
        return;
    const Field* sel = Query->findField(kSel);
    if (!sel)
        throw std::invalid_argument("Pesquisa: o comando não tem a coluna SEL das marcas.");
    const int at = sel->index();
    Query->checkBrowseMode();
    // Remembered before the loop, which leaves the query past its last row.
    const int current = Query->recNo();
    Query->disableControls();
    try {
        for (Query->first(); !Query->eof(); Query->next()) {
            const int now = Query->fieldValue(at).toInt();
            // Invert turns 0 into 1 and any other number into 0; a Null reads as 0 and so becomes
            // marked.
            const int value = mark == Mark::All ? 1 : mark == Mark::None ? 0 : (now == 0 ? 1 : 0);
            Query->edit();
            Query->setFieldValue(at, value);
            Query->post();
        }
    } catch (...) {
        // The enable call must match the disable above even when an edit fails, or the grid would
        // stay cut off from the query.
        Query->enableControls();
        throw;
    }
    Query->enableControls();
    // Back to the row the user was on, with the grid following.
    Query->moveTo(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(QObject*) {
    markRows(Mark::All);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(QObject*) {
    markRows(Mark::None);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(QObject*) {
    markRows(Mark::Invert);
}

// Double-click marks the row, never unmarks it, and confirms at once; with several rows, those
// marked earlier are returned as well. Without a SEL column it just confirms.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(QObject* Sender) {
    if (!Query->active() || Query->isEmpty())
        return;
    if (m_multi) {
        if (const Field* sel = Query->findField(kSel)) {
            Query->edit();
            Query->setFieldValue(sel->index(), 1);
            Query->post();
        }
    }
    B_OKClick(Sender);
}

void TF_PesquisaGlobal5Report::DBGrid1TitleClick(int) {
    // This list keeps the order of the caller's statement.
}

// Selection colours win over the status colour, hence the early return. In other rows any flag
// text but "1", an empty one included, is drawn red; without a status column the text is black.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(int row, int,
                                                                 DBGrid::CellStyle& style) {
    if (style.selected) {
        style.text = Qt::white;
        style.background = QColor(10, 36, 106);
        return;
    }
    const bool inactive = m_situacao && cxGrid1->cellText(row, kAtivoColumn) != QLatin1String("1");
    style.text = inactive ? QColor(Qt::red) : QColor(Qt::black);
}

} // namespace norva::lookup
