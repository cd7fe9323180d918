#pragma once

#include "data/DatabaseRoutines.h"
#include "framework/TF_DetailGrid2.h"
#include "framework/TF_EntryGrid2.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/ui/Guard.h"

#include <QFormLayout>
#include <QVBoxLayout>

namespace norva::durabilitytest {

// A delivery-location detail screen as the module builds one on the detail-screen base: edits
// bound to the list screen's row of NORVA_MAT.LOCAL_ENTREGA.
class TF_DetalheLocal : public norva::framework::TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_DetalheLocal(platform::dbctrls::DataSource* source, QWidget* parent = nullptr)
        : TF_DetailGrid2(parent) {
        setObjectName(QStringLiteral("F_DetalheLocal"));
        setWindowTitle(QStringLiteral("Local de Entrega"));
        auto* form = new QFormLayout(clientArea());
        const auto edit = [&](const char* name, const char* field, const char* label) {
            auto* e = new platform::dbctrls::DBEdit(clientArea());
            e->setObjectName(QLatin1String(name));
            e->setDataSource(source);
            e->setDataField(QLatin1String(field));
            form->addRow(QString::fromUtf8(label), e);
            return e;
        };
        DBEdit1 = edit("DBEdit1", "DESCRICAO_LOCAL", "Descrição");
        DBEdit2 = edit("DBEdit2", "ENDERECO", "Endereço");
        DBEdit3 = edit("DBEdit3", "BAIRRO", "Bairro");
        FirstTabField = DBEdit1;
    }

    platform::dbctrls::DBEdit* DBEdit1;
    platform::dbctrls::DBEdit* DBEdit2;
    platform::dbctrls::DBEdit* DBEdit3;
};

// The list screen of the locations on the list-screen base: the main query with cached updates
// applied through its update object, the key taken from the host's sequence when a row is
// inserted (as the module's list screen does), and the detail screen it owns.
class TF_ListaLocais : public norva::framework::TF_EntryGrid2 {
    Q_OBJECT
public:
    TF_ListaLocais() {
        setObjectName(QStringLiteral("F_ListaLocais"));
        UpdateSQL1 = new platform::db::UpdateSql(this);
        UpdateSQL1->setInsertSql(
            {QStringLiteral("INSERT INTO NORVA_MAT.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, "
                            "DESCRICAO_LOCAL, ENDERECO, BAIRRO, CEP, CODIGO_CIDADE, MENSAGEM, "
                            "LOCAL_DEFAULT)"),
             QStringLiteral("VALUES (:SEQUENCIAL_LOCAL_ENTREGA, :DESCRICAO_LOCAL, :ENDERECO, "
                            ":BAIRRO, :CEP, :CODIGO_CIDADE, :MENSAGEM, :LOCAL_DEFAULT)")});
        UpdateSQL1->setModifySql(
            {QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA SET DESCRICAO_LOCAL = "
                            ":DESCRICAO_LOCAL, ENDERECO = :ENDERECO, BAIRRO = :BAIRRO, CEP = :CEP, "
                            "CODIGO_CIDADE = :CODIGO_CIDADE, MENSAGEM = :MENSAGEM, "
                            "LOCAL_DEFAULT = :LOCAL_DEFAULT"),
             QStringLiteral(" WHERE SEQUENCIAL_LOCAL_ENTREGA = :OLD_SEQUENCIAL_LOCAL_ENTREGA")});
        UpdateSQL1->setDeleteSql(
            {QStringLiteral("DELETE NORVA_MAT.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA = "
                            ":OLD_SEQUENCIAL_LOCAL_ENTREGA")});
        Q_Locais = new platform::db::Query(this);
        Q_Locais->setObjectName(QStringLiteral("Q_Locais"));
        Q_Locais->setDatabaseName(QStringLiteral("Data_Base"));
        Q_Locais->setSqlText(QStringLiteral(
            "SELECT SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL, ENDERECO, BAIRRO, CEP, "
            "CODIGO_CIDADE, MENSAGEM, LOCAL_DEFAULT FROM NORVA_MAT.LOCAL_ENTREGA "
            "ORDER BY SEQUENCIAL_LOCAL_ENTREGA"));
        Q_Locais->setCachedUpdates(true);
        Q_Locais->setUpdateObject(UpdateSQL1);
        Q_Locais->setAfterInsert([](platform::db::Query& q) {
            q.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"))
                .setValue(norva::data::GetProximoSequencial(
                    QStringLiteral("NORVA_MAT.SQ_LOCAL_ENTREGA")));
            q.fieldByName(QStringLiteral("LOCAL_DEFAULT")).setValue(0);
        });
        DS_Locais = new platform::dbctrls::DataSource(this);
        DS_Locais->setDataSet(Q_Locais);
        DBGrid1 = new platform::dbctrls::DBGrid(clientArea());
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setDataSource(DS_Locais);
        auto* layout = new QVBoxLayout(clientArea());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(DBGrid1);
        bindGrid(DBGrid1);
        platform::ui::connect(B_Novo, &QToolButton::clicked, this,
                              [this] { F_DetalheLocal->NovoRegistro(MainTable); });
    }

    void FormCreate(QObject* Sender) override {
        TF_EntryGrid2::FormCreate(Sender);
        MainTable = Q_Locais;
        F_DetalheLocal = platform::ui::createForm<TF_DetalheLocal>(DS_Locais, this);
    }
    void B_AlteraClick(QObject* Sender) override {
        TF_EntryGrid2::B_AlteraClick(Sender);
        F_DetalheLocal->AlteraRegistro(MainTable);
    }

    platform::db::UpdateSql* UpdateSQL1;
    platform::db::Query* Q_Locais;
    platform::dbctrls::DataSource* DS_Locais;
    platform::dbctrls::DBGrid* DBGrid1;
    TF_DetalheLocal* F_DetalheLocal = nullptr;
};

} // namespace norva::durabilitytest
