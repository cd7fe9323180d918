#pragma once

#include "framework/TF_Global_Form5.h"
#include "platform/db/FieldClass.h"
#include "platform/ui/SpeedButton.h"

#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;

namespace norva::platform::db {
class Query;
}

namespace norva::framework {

// One parameter of the list screen's query as it was when the filter started: its value, its
// name and its data type, to be given back to the filtered statement.
struct ParametroFiltro {
    QVariant value;
    QString name;
    platform::db::FieldClass dataType = platform::db::FieldClass::Unknown;
    // A parameter that never had a value stays without one.
    bool bound = false;
};

// The "Filtro" dialog: the user picks fields of a list screen's query and composes a selection
// criterion (SQL text he may also edit by hand) and an ordering; on OK the screen's unfiltered
// statement is wrapped as a sub-select with the criterion and the ordering after it, test-run so
// that no row comes back, and handed back. Used hidden, it re-applies a saved criterion together
// with an extra condition of the program.
class TF_FiltroGlobal : public TF_Global_Form5 {
    Q_OBJECT

public:
    explicit TF_FiltroGlobal(QWidget* parent = nullptr);
    ~TF_FiltroGlobal() override;

    platform::ui::SpeedButton* B_OK;
    platform::ui::SpeedButton* B_Cancela;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QLabel* Label1;
    QListWidget* ListFieldWhere;
    QGroupBox* GroupBox1;
    platform::ui::SpeedButton* SpeedButton3;  // =
    platform::ui::SpeedButton* SpeedButton6;  // <>
    platform::ui::SpeedButton* SpeedButton14; // <
    platform::ui::SpeedButton* SpeedButton16; // >
    platform::ui::SpeedButton* SpeedButton13; // <=
    platform::ui::SpeedButton* SpeedButton15; // >=
    platform::ui::SpeedButton* SpeedButton7;  // Iniciado por
    platform::ui::SpeedButton* SpeedButton11; // Contendo
    platform::ui::SpeedButton* SpeedButton10; // Finalizado por
    platform::ui::SpeedButton* SpeedButton12; // Período
    platform::ui::SpeedButton* SpeedButton9;  // E
    platform::ui::SpeedButton* SpeedButton8;  // OU
    platform::ui::SpeedButton* SpeedButton4;  // (
    platform::ui::SpeedButton* SpeedButton5;  // )
    QLabel* Label2;
    platform::ui::SpeedButton* SpeedButton1; // Limpar
    platform::ui::SpeedButton* SpeedButton2; // Restaurar
    QPlainTextEdit* MemoWhere;
    QWidget* TabSheet2;
    QLabel* Label3;
    QLabel* Label4;
    QListWidget* ListFieldOrder;
    QListWidget* ListFieldOrderSelect;
    platform::ui::SpeedButton* B_adiciona;
    platform::ui::SpeedButton* B_Remove;
    QCheckBox* ckDesc;
    platform::db::Query* Query1;

    QString ResultCommand;
    QVector<ParametroFiltro> ParametersValues;
    qint32 ParametersCount = 0;
    QString SQL_MAINTABLE;
    QString CONDICAO_EXTRA;

    // Prepares the dialog from the query and shows it, or (hidden) builds and tests the statement
    // at once. Returns the new statement; the query's own text when the user cancels. Hidden, a
    // statement the database refuses is reported and the caller's operation ends silently.
    QString Filtro(platform::db::Query& MainTable, bool Oculto);
    // One comparison of the selected field with a value the user types; empty when there is none.
    QString Expressao(const QString& titulo, const QString& operador);
    // One text match (1 starts with, 2 contains, 3 ends with) of the selected field.
    QString ExpressaoLike(qint32 opcao);

    virtual void B_OKClick(QObject* Sender);
    virtual void B_CancelaClick(QObject* Sender);
    virtual void B_adicionaClick(QObject* Sender);
    virtual void B_RemoveClick(QObject* Sender);
    virtual void SpeedButton1Click(QObject* Sender);
    virtual void SpeedButton2Click(QObject* Sender);
    virtual void SpeedButton12Click(QObject* Sender);

    // The parameters of a query as they are now, and given back to a query by name (a type,
    // then a value; one that never had a value is left alone).
    static QVector<ParametroFiltro> parametrosDe(platform::db::Query& query);
    static void devolveParametros(platform::db::Query& query,
                                  const QVector<ParametroFiltro>& parametros);

    // The order list as the list screen keeps it, and back.
    void setOrdemSelecionada(const QString& commaText);
    QString ordemSelecionada() const;
    // The text of the criterion box.
    QString criterio() const;
    void setCriterio(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildToolBar();
    void retranslateUi();
    static QString campoNaoSelecionado();
    static QString erroFiltro();
    void buildCriterioPage();
    void buildOperadores();
    void buildClassificacaoPage();
    platform::ui::SpeedButton* operatorButton(const char* name, const QString& caption,
                                              const QString& hint);
    void connectTerm(platform::ui::SpeedButton* button, std::function<QString()> term);
    void appendCriterio(const QString& term);
    // The field picked in ListFieldWhere; empty when none is.
    QString campoSelecionado() const;
    // The typed value as SQL for the selected field's class; a date that is not a date is
    // reported and ends the operation silently.
    QString formataValor(const QString& valor) const;
    QString statement(const QString& condicao, bool teste, const QString& ordem) const;
    // Refuses a condition that calls what a criterion may not (reported, silent abort).
    void confere(const QString& condicao);
    void testa(const QString& teste);

    platform::db::Query* MTable = nullptr;
    QString StrWhere;
};

} // namespace norva::framework
