#pragma once

#include "framework/TF_Single_Form5.h"

class QFont;
class QLabel;
class QTableView;
class QVBoxLayout;

namespace norva::platform::db {
class Query;
}

namespace norva::framework {
class RelatorioInconsistencia;
}

namespace norva::errors {

class QueryTableModel;

// The inconsistencies the online accounting found, listed for the user when an accounting error
// ends an operation.
class TF_ProcessarContabilizacaoInconsistencia : public norva::framework::TF_Single_Form5 {
    Q_OBJECT

public:
    // Opens Q_Inconsistencia; a failure to open it is thrown from here.
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QTableView* cxGrid1;
    platform::db::Query* Q_Inconsistencia;
    QueryTableModel* DS_Inconsistencia;
    QWidget* ToolButton1;
    platform::ui::SpeedButton* B_Imprime;
    // The grid's footer: the row count under the company column.
    QLabel* FooterTotal;
    // The printed list, over Q_Inconsistencia.
    norva::framework::RelatorioInconsistencia* Relatorio;

    // What the report header prints.
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    // Prints the list on the printer, without a preview.
    virtual void B_ImprimeClick(QObject* Sender);
    // The header texts of the printed list.
    virtual void RelatorioBeforePrint(QObject* Sender);

    // Shows the rows of Q_Inconsistencia as they are now; call after reopening it.
    void refresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void showTotal();
    void createQuery();
    void createGrid(QVBoxLayout* layout);
    void createFooter(QVBoxLayout* layout);
    static QFont gridFont();
    void placeFooter();

    int m_total = 0;
};

} // namespace norva::errors
