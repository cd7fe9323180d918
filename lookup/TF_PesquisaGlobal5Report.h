#pragma once

#include "lookup/TParametrosPesquisa.h"
#include "lookup/WordSearchDialog.h"

#include "platform/dbctrls/DBGrid.h"

#include <QStringList>
#include <optional>

class QCheckBox;

namespace norva::platform::db {
class UpdateSql;
}

namespace norva::lookup {

// The pick list for report parameters: the caller fills parametrosPesquisa and calls Open, which
// returns a list of texts (the chosen row's columns, or the ResultField column of every marked
// row in multi-select mode), or no list when the user cancels or Open fails. Marks live in the
// query's cache only; nothing is written back. A statement with an active-flag column gets the
// "Ativos"/"Inativos" filter, and inactive rows are drawn in red.
class TF_PesquisaGlobal5Report : public WordSearchDialog {
    Q_OBJECT

public:
    // Grid columns: the check box, nine data columns, the hidden active flag.
    static constexpr int kGridColumns = 11;

    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    platform::db::UpdateSql* UPD_Query = nullptr;
    platform::dbctrls::DBGrid* cxGrid1 = nullptr; // the grid and its one table view
    platform::ui::SpeedButton* B_Localiza = nullptr;
    platform::ui::Panel* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    platform::ui::Panel* pnlMultiplasSelecao = nullptr;
    platform::ui::SpeedButton* b_SelecionarTodos = nullptr;
    platform::ui::SpeedButton* b_DesmarcarTodos = nullptr;
    platform::ui::SpeedButton* b_InverterSelecao = nullptr;

    std::optional<QStringList> Open();
    // Back to the values a caller starts from.
    void resetParametros();

    virtual void B_LocalizaClick(QObject* Sender);
    virtual void Localizar1Click(QObject* Sender);
    virtual void b_SelecionarTodosClick(QObject* Sender);
    virtual void b_DesmarcarTodosClick(QObject* Sender);
    virtual void b_InverterSelecaoClick(QObject* Sender);
    virtual void cxGrid1DBTableView1DblClick(QObject* Sender);
    void DBGrid1TitleClick(int column) override;

protected:
    QStringList operatorItems() const override;
    void layoutControls() override;
    void retranslateUi() override;
    QWidget* searchButton() const override;
    void bindColumns() override;
    void doShow() override;
    void doClose(platform::ui::CloseAction& action) override;

private:
    enum class Mark { All, None, Invert };
    void markRows(Mark mark);
    QStringList baseLines() const;
    QStringList buildResult();
    void cxGrid1DBTableView1CustomDrawCell(int row, int column,
                                           platform::dbctrls::DBGrid::CellStyle& style);

    bool m_multi = false;
    bool m_situacao = false;
};

} // namespace norva::lookup
