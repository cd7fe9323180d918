/*
 * Runs a modal pick list over a query whose statement the caller has already written, and hands
 * back one column of the chosen row. The query and its data source come from the constructor,
 * while the widgets wait for ensureControls, so DBGrid1 also tells whether they exist. Open shows
 * the form; doShow forwards to FormShow, which binds the search pattern and opens the query, and
 * the after-open callback then gives the grid its columns. OK and cancel just set the modal
 * result, which Open reads before it copies the row into Results and closes the query.
 */
#include "lookup/TF_PesquisaGlobal.h"

#include "lookup/LookupFrame.h"
#include "lookup/LookupResult.h"
#include "lookup/OrdenarGrid.h"
#include "lookup/WordSearchSql.h"

#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace norva::lookup {

using namespace norva::platform::ui;
using platform::dbctrls::DBGridColumn;

// The after-open callback is registered before any widget exists, so a caller that opens Query
// early reaches QueryAfterOpen while DBGrid1 is still null.
TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent)
    : Form(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
    setWindowTitle(tr("Pesquisa "));
    setFont(Fonts::msSansSerif());
    setPosition(Position::ScreenCenter);
    setBorderIcons(true, false, false);
    setClientSize(426, 336);
    // Callers write their statement into the query before Open: it exists from the start.
    const LookupFrame::DataSet data =
        LookupFrame::createDataSet(*this, [this] { QueryAfterOpen(); });
    Query = data.query;
    DataSource1 = data.source;
}

// DBGrid1 serves as the "already built" flag, so repeated calls return at once. The order matters:
// layoutControls places what createControls made, and the captions come last because several
// controls are created with empty text.
void TF_PesquisaGlobal::ensureControls() {
    if (DBGrid1)
        return;
    createControls();
    layoutControls();
    retranslateUi();
}

// The title needs no widgets and is set before the test. A language change before first use
// therefore touches the title alone; ensureControls calls this again once the widgets exist.
void TF_PesquisaGlobal::retranslateUi() {
    setWindowTitle(tr("Pesquisa "));
    if (!DBGrid1)
        return;
    LookupFrame::retranslate({ToolBar1, B_OK, B_Cancela, B_Tabela},
                             {PopupMenu1, Pesquisar1, OK1, Cancela1});
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioButton1->setText(tr("Conteúdo"));
    RadioButton1->setProperty("hint", tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2->setText(tr("Iniciado por"));
    RadioButton2->setProperty("hint", tr("Considera o início do campo para executar a pesquisa"));
    RadioButton3->setText(tr("Finalizado por"));
    RadioButton3->setProperty("hint", tr("Considera o final do campo para executar a pesquisa"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar2->setText(tr("&Localizar"));
}

void TF_PesquisaGlobal::changeEvent(QEvent* event) {
    Form::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void TF_PesquisaGlobal::createControls() {
    const LookupFrame::Buttons buttons = LookupFrame::createToolBar(
        *this, [this](QObject* sender) { B_OKClick(sender); },
        [this](QObject* sender) { B_CancelaClick(sender); });
    ToolBar1 = buttons.toolBar;
    B_OK = buttons.ok;
    B_Cancela = buttons.cancela;
    B_Tabela = buttons.tabela;

    Panel1 = new Panel(QStringLiteral("Panel1"), this, Fonts::buttonFace());
    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Each mode's hint is kept as a property, not shown.
    const struct {
        QRadioButton** button;
        const char* name;
    } modes[] = {
        {&RadioButton1, "RadioButton1"},
        {&RadioButton2, "RadioButton2"},
        {&RadioButton3, "RadioButton3"},
    };
    // The table holds the addresses of the member pointers, so the loop fills RadioButton1 to
    // RadioButton3 themselves.
    for (const auto& m : modes) {
        *m.button = new QRadioButton(Panel1);
        (*m.button)->setObjectName(QLatin1String(m.name));
    }
    // "Contains" is the starting mode. Radio buttons with the same parent exclude one another, so
    // checking another one clears this.
    RadioButton1->setChecked(true);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    B_Pesquisa = new SpeedButton(QStringLiteral("B_Pesquisa"), QString(), Panel1);
    B_Pesquisa->setNavyBold();
    B_Pesquisa->setFixedSize(80, 24);

    DBGrid1 = LookupFrame::createGrid(
        *this, DataSource1, [this](int column) { DBGrid1TitleClick(column); },
        [this](QObject* sender) { B_OKClick(sender); });

    // The grid's menu works in the grid, the panel's in the panel: Enter confirms in one and
    // searches in the other, and Esc in the word box does nothing.
    const LookupFrame::GridMenu menu = LookupFrame::createGridMenu(
        *this, DBGrid1, [this](QObject* sender) { B_OKClick(sender); },
        [this](QObject* sender) { B_CancelaClick(sender); });
    PopupMenu1 = menu.menu;
    Pesquisar1 = menu.pesquisar;
    OK1 = menu.ok;
    Cancela1 = menu.cancela;
    PopupMenu2 = new PopupMenu(QStringLiteral("PopupMenu2"), this);
    Pesquisar2 = PopupMenu2->addItem(QStringLiteral("Pesquisar2"), QString(),
                                     {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The shortcuts act only while focus is inside the widget that owns the action. With Qt's
    // default window-wide context, Enter on two actions would be ambiguous and trigger neither.
    for (QAction* a : {Pesquisar1, OK1, Cancela1, Pesquisar2})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    PopupMenu2->attachTo(Panel1);

    platform::ui::connect(B_Pesquisa, &QToolButton::clicked, this,
                          [this] { B_PesquisaClick(B_Pesquisa); });
    platform::ui::connect(Pesquisar1, &QAction::triggered, this,
                          [this] { B_PesquisaClick(Pesquisar1); });
    platform::ui::connect(Pesquisar2, &QAction::triggered, this,
                          [this] { Pesquisar2Click(Pesquisar2); });
}

void TF_PesquisaGlobal::layoutControls() {
    QVBoxLayout* layout = LookupFrame::stackUnderToolBar(*this, ToolBar1);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(8, 6, 8, 6);
    panel->setSpacing(4);
    auto* modes = new QHBoxLayout;
    modes->setSpacing(10);
    modes->addWidget(Label1);
    modes->addWidget(RadioButton1);
    modes->addWidget(RadioButton2);
    modes->addWidget(RadioButton3);
    modes->addStretch(1);
    panel->addLayout(modes);
    auto* word = new QHBoxLayout;
    word->setSpacing(6);
    word->addWidget(Word_Search, 1);
    word->addWidget(B_Pesquisa);
    panel->addLayout(word);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
}

// Columns are rebuilt from the field names at each open, because the caller may put a different
// statement into Query between uses.
void TF_PesquisaGlobal::QueryAfterOpen() {
    if (!DBGrid1)
        return;
    QVector<DBGridColumn> columns;
    for (const QString& name : Query->fieldNames())
        columns.append(DBGridColumn::of(name));
    DBGrid1->setColumns(columns);
}

// For the word ANA the result is %ANA%, or ANA% with RadioButton2, or %ANA with RadioButton3. An
// empty word leaves just wildcards, so any non-null text matches.
QString TF_PesquisaGlobal::pattern() const {
    const QString word = WordSearchSql::trimmed(WordSearchSql::asciiUpper(Word_Search->text()));
    const QString percent = QStringLiteral("%");
    if (RadioButton2->isChecked())
        return word + percent;
    if (RadioButton3->isChecked())
        return percent + word;
    return percent + word + percent;
}

// The word box is cleared before pattern() reads it, so a word from the previous use does not
// filter the first list. The parameter is touched only when WordSearch is set, since other
// statements need not have it.
void TF_PesquisaGlobal::FormShow(QObject*) {
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->clear();
    if (WordSearch) {
        Panel1->show();
        Word_Search->setFocus();
        Query->paramByName(QStringLiteral("WordSearch")).setAsString(pattern());
    } else {
        Panel1->hide();
        DBGrid1->setFocus();
    }
    Query->close();
    Query->open();
}

void TF_PesquisaGlobal::doShow() {
    FormShow(this);
}

// Relies on the WordSearch parameter being in the statement; without it FormShow hides the panel
// and disables Pesquisar1, which closes the routes here.
void TF_PesquisaGlobal::B_PesquisaClick(QObject*) {
    Query->paramByName(QStringLiteral("WordSearch")).setAsString(pattern());
    Query->close();
    Query->open();
}

// Focus moves to the grid so that the next Enter confirms a row instead of searching again.
void TF_PesquisaGlobal::Pesquisar2Click(QObject* Sender) {
    B_PesquisaClick(Sender);
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column) {
    OrdenarGrid(*DBGrid1, column);
}

void TF_PesquisaGlobal::B_OKClick(QObject*) {
    setModalResult(ModalResult::Ok);
}

void TF_PesquisaGlobal::B_CancelaClick(QObject*) {
    setModalResult(ModalResult::Cancel);
}

// The row is copied before the query closes, as its values are gone afterwards. On cancel Results
// keeps the previously confirmed row; confirming an empty list fills it with one Null per column.
QVariant TF_PesquisaGlobal::Open() {
    ensureControls();
    const bool confirmed = showModal() == ModalResult::Ok;
    QVariant result;
    if (confirmed && Query->active()) {
        result = LookupResult::columnValue(*Query, ResultField);
        const int columns = Query->fieldCount();
        const bool any = !Query->isEmpty();
        Results.resize(columns);
        for (int i = 0; i < columns; ++i) {
            const QVariant v = any ? Query->fieldValue(i) : QVariant();
            // A typed null is replaced by a plain invalid QVariant, so Null has one form in
            // Results.
            Results[i] = v.isNull() ? QVariant() : v;
        }
    }
    Query->close();
    return result;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > Results.size())
        return {};
    return Results.at(index - 1);
}

// Building here covers callers that show the form without Open: FormShow uses the panel, menu and
// grid without testing them.
void TF_PesquisaGlobal::setVisible(bool visible) {
    if (visible)
        ensureControls();
    Form::setVisible(visible);
}

} // namespace norva::lookup
