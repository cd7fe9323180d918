#pragma once

#include "framework/TF_DetailGrid2.h"

class QAction;
class QLabel;

namespace norva::platform::dbctrls {
class DataSource;
class DBCheckBox;
class DBEdit;
class DBMemo;
class DBText;
} // namespace norva::platform::dbctrls
namespace norva::validation {
class TCheckCGC;
}

namespace norva::delivery {

// The edit window of one delivery location, on the list screen's data source: its controls edit
// the current row of the list's query. Adds to the detail-screen base the city lookup (button or
// F3), the postal-code lookup, the city's name filled in from its code, the CNPJ check that the
// host's configuration switches on, and the list read again when the window really closes.
// Where the host turns it on, a complete postal code known to the host's base fills the street,
// the district and the city on leaving the postal-code edit.
class TF_Local_Entrega_Detalhe : public framework::TF_DetailGrid2 {
    Q_OBJECT

public:
    TF_Local_Entrega_Detalhe(QWidget* parent, platform::dbctrls::DataSource* source);
    ~TF_Local_Entrega_Detalhe() override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label6;
    platform::dbctrls::DBCheckBox* DBCheckBox1;
    platform::dbctrls::DBEdit* DBEdit1;
    platform::dbctrls::DBEdit* DBEdit2;
    platform::dbctrls::DBEdit* DBEdit3;
    platform::dbctrls::DBEdit* DBEdit4;
    platform::dbctrls::DBMemo* DBMemo1;
    QLabel* Label5;
    platform::dbctrls::DBEdit* DBEdit5;
    platform::ui::SpeedButton* b_cidade;
    platform::dbctrls::DBText* DBText1;
    QLabel* Label7;
    QLabel* Label8;
    platform::dbctrls::DBEdit* DBEdit6;
    platform::dbctrls::DBEdit* DBEdit7;
    validation::TCheckCGC* CheckCGC1;
    platform::ui::SpeedButton* b_uf;
    // Beside the postal code: what its fill-in has to say (a postal code the base does not know).
    QLabel* StatusCep;
    // The location's change history, after the base's buttons and menu items.
    platform::ui::SpeedButton* B_Historico;
    QAction* N2;
    QAction* Historico1;

    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, platform::ui::CloseAction& Action) override;
    virtual void b_cidadeClick(QObject* Sender);
    virtual void DBEdit5KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    virtual void DBEdit5Exit(QObject* Sender);
    virtual void b_ufClick(QObject* Sender);
    virtual void DBEdit4Exit(QObject* Sender);
    virtual void DBEdit6Exit(QObject* Sender);
    void FormActivate(QObject* Sender) override;
    // Shows who changed the location, when and what it was before.
    virtual void B_HistoricoClick(QObject* Sender);
    virtual void Historico1Click(QObject* Sender);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void retranslateUi();
    void buildControls(platform::dbctrls::DataSource* source);
    void layoutControls();
    void bindHandlers();
    bool preencheEnderecoLigado() const;

    // The row and postal code whose address the user chose not to take: leaving the edit again
    // with them (or saving with the focus there) does not ask a second time.
    QString m_cepRecusado;
    void buildHistorico();
    // Reading the history changes nothing: it stays at hand when the user may only view.
    void historicoSempreDisponivel();
    QLabel* label(const char* name);
    platform::dbctrls::DBEdit* edit(const char* name, const QString& field, int width,
                                    platform::dbctrls::DataSource* source);
};

} // namespace norva::delivery
