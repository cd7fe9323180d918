#pragma once

#include "framework/lists/TF_EntryGrid2.h"

#include <optional>
class QAction;

namespace norva::platform::db {
class Query;
class UpdateSql;
} // namespace norva::platform::db
namespace norva::platform::dbctrls {
class DataSource;
class DBGrid;
} // namespace norva::platform::dbctrls

namespace norva::delivery {

class TF_Local_Entrega_Detalhe;

// The list of the company's delivery locations ("Locais de Entrega"), at most one of which is the
// default. New, change and delete go to the detail screen; the rules of a save (the key from the
// host's sequence, the single default, the city's state against the postal code's) live in the
// events of the main query, so they hold however the row reaches the database.
class TF_Local_Entrega : public framework::TF_EntryGrid2 {
    Q_OBJECT

public:
    explicit TF_Local_Entrega(QWidget* parent = nullptr);
    ~TF_Local_Entrega() override;

    platform::dbctrls::DBGrid* DBGrid1;
    platform::dbctrls::DataSource* DS_Local_Entrega;
    platform::db::Query* Q_Local_Entrega;
    platform::db::UpdateSql* UpdateSQL1;
    platform::db::Query* Q_Update;
    // The history of deleted locations, which have no detail screen to open it from.
    QAction* N4;
    QAction* Excluidos1;

    TF_Local_Entrega_Detalhe* detalhe() const { return m_detalhe; }

    void FormCreate(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    virtual void B_NovoClick(QObject* Sender);
    void B_AlteraClick(QObject* Sender) override;
    void B_ExcluiClick(QObject* Sender) override;
    void B_PrintClick(QObject* Sender) override;
    // Locations from a CSV or XLSX file, each line checked by the rules of a save, all in one
    // transaction; the list then shows the first one imported.
    void B_ImportaClick(QObject* Sender) override;
    virtual void Q_Local_EntregaAfterOpen(platform::db::Query& DataSet);
    virtual void Q_Local_EntregaAfterInsert(platform::db::Query& DataSet);
    virtual void Q_Local_EntregaBeforePost(platform::db::Query& DataSet);
    virtual void Excluidos1Click(QObject* Sender);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildQueries();
    void retranslateUi();
    void buildGrid();
    void buildExcluidos();
    // Single default: asks before taking the default from another location. Asked when the row
    // is posted, before the save's transaction; the other location loses its default inside
    // that transaction (tiraDefaultAnterior), so both changes commit or roll back together.
    void confirmaDefault(platform::db::Query& DataSet);
    void tiraDefaultAnterior(platform::db::Query& DataSet);
    // The city's state must be the postal code's; refuses the post otherwise.
    void verificaUf(platform::db::Query& DataSet);
    // The detail screen; throws when it could not be created.
    TF_Local_Entrega_Detalhe& detalheCriado() const;
    // A new row whose detail screen never opened (its key could not be taken) is dropped.
    template <typename F> void semLinhaOrfa(F&& call);
    // The list read again, on the row with this key.
    void reabreEm(double chave);

    TF_Local_Entrega_Detalhe* m_detalhe = nullptr;
    // The answer Yes of the last post: which row takes the default from which.
    struct TrocaDefault {
        double novo;
        double anterior;
    };
    std::optional<TrocaDefault> m_trocaDefault;
};

} // namespace norva::delivery
