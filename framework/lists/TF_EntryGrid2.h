#pragma once

#include "framework/TF_Global_Form5.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"

#include <QPointer>
#include <QStringList>
#include <QVector>

class QAction;

namespace norva::platform::db {
class Query;
}
namespace norva::platform::dbctrls {
class DBGrid;
}

namespace norva::framework {

struct ListingSource;
struct ParametroFiltro;

// The base of every list screen: the rows of one main query in a grid, with a tool bar and a
// pop-up menu for new, change, delete, filter, print and leave. It reads the user's rights on
// every show, filters and orders the main query (through the filter dialog, by program, or by a
// click on a column title), prints the grid as a listing and re-reads the current row. A derived
// screen adds its grid and its detail screen, binds "Novo", and overrides the handlers, calling
// these first.
class TF_EntryGrid2 : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TF_EntryGrid2(QWidget* parent = nullptr);
    ~TF_EntryGrid2() override;

    platform::ui::SpeedButton* B_Novo;
    platform::ui::SpeedButton* B_Altera;
    platform::ui::SpeedButton* B_Exclui;
    QWidget* ToolButton5;
    platform::ui::SpeedButton* B_Filtro;
    platform::ui::SpeedButton* B_Print;
    platform::ui::SpeedButton* B_Exporta;
    platform::ui::SpeedButton* B_Importa;
    QWidget* ToolButton6;
    platform::ui::SpeedButton* B_Sair;
    platform::ui::PopupMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Altera1;
    QAction* Exclui1;
    QAction* N1;
    QAction* Filtro1;
    QAction* Imprime1;
    QAction* Exporta1;
    QAction* Importa1;
    QAction* N2;
    QAction* Sair1;
    QAction* N3;
    QAction* Permisses1;

    // The filter state: the unfiltered statement taken on show, the last criterion, the last
    // order list (comma text), and the extra condition set through AplicaFiltro.
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The query that the filter and the title click rewrite; MainTable when left unset.
    QPointer<platform::db::Query> MainTableFiltro;
    // Print sources, tried in this order; not owned. The two grid-suite views are grids shown
    // the way the grid suite's table view and banded table view show them.
    QPointer<platform::dbctrls::DBGrid> Grid;
    QPointer<platform::dbctrls::DBGrid> cxGridTV;
    QPointer<platform::dbctrls::DBGrid> cxGridBandTV;
    // The screen's main query, assigned by the derived screen in its create handler.
    QPointer<platform::db::Query> MainTable;

    void SetMaintableFiltro(platform::db::Query* Query);
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // Applies the saved criterion and order with `Condicao` as the extra condition, without
    // showing the filter dialog; the condition stays for every later filter.
    void AplicaFiltro(const QString& Condicao);
    // Reads the current row of MainTable again from the database, by its key field.
    void AtualizaValueFields(const QString& pChaveUnica);

    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormDestroy(QObject* Sender);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void B_AlteraClick(QObject* Sender);
    virtual void B_ExcluiClick(QObject* Sender);
    virtual void B_FiltroClick(QObject* Sender);
    virtual void B_PrintClick(QObject* Sender);
    // Writes every row of the list, as filtered and ordered, to a CSV or XLSX file.
    virtual void B_ExportaClick(QObject* Sender);
    // Takes rows in from a spreadsheet; nothing in the base (a screen that imports overrides it
    // and shows the button with setImportavel).
    virtual void B_ImportaClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    // Orders the grid's query by the clicked column: ascending, then descending, and so on.
    virtual void OnCliqueTitulo(platform::dbctrls::DBGrid& Grid, int Column);
    virtual void Novo1Click(QObject* Sender);
    virtual void Altera1Click(QObject* Sender);
    virtual void Exclui1Click(QObject* Sender);
    virtual void Filtro1Click(QObject* Sender);
    virtual void Imprime1Click(QObject* Sender);
    virtual void Exporta1Click(QObject* Sender);
    virtual void Importa1Click(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);

    // Binds a grid the way a list screen does: double click to B_AlteraClick, title click to
    // OnCliqueTitulo.
    void bindGrid(platform::dbctrls::DBGrid* grid);
    // Gives the grid's columns these titles, in order (for example in another language); the
    // columns keep everything else. Nothing happens when the titles are already these.
    static void setColumnTitles(platform::dbctrls::DBGrid& grid, const QStringList& titles);

protected:
    // Shows "Importar..." (button and menu item), which the insert right then enables.
    void setImportavel(bool on);

    void doCreate() override;
    void doShow() override;
    void doDestroy() override;
    void doKeyPress(QChar& key) override;
    void changeEvent(QEvent* event) override;

private:
    void buildToolBar();
    void retranslateUi();
    void retranslateAltera();
    void buildPopupMenu();
    void readRights();
    void filtra(const QString* condicao);
    // The first source set (Grid, cxGridTV, cxGridBandTV) as a listing or an export reads it;
    // without one, a source with no dataset.
    ListingSource fonteDaLista() const;
    // Replaces the query's statement and opens it with the parameters given back; when the
    // engine refuses it, the query gets its former statement and rows back and the error goes on.
    static void trocaSql(platform::db::Query& query, const QString& sql,
                         const QVector<ParametroFiltro>& parametros);
};

} // namespace norva::framework
