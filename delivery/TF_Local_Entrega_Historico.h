#pragma once

#include "framework/lists/TF_EntryGrid2.h"

#include <QVariant>

namespace norva::platform::db {
class Query;
}
namespace norva::platform::dbctrls {
class DataSource;
class DBGrid;
} // namespace norva::platform::dbctrls

namespace norva::delivery {

// Who changed a delivery location, when, from where, and what each column was before: the
// history the database keeps of the location's inserts, changes and deletes, newest first, one
// line per column ("Default: Não → Sim"), in the session's language. Read only; it filters,
// orders, prints and exports as every list does. Either the history of one location, or that of
// every deleted location (a deleted one has no detail screen to open it from).
class TF_Local_Entrega_Historico : public framework::TF_EntryGrid2 {
    Q_OBJECT

public:
    // The history of the location with this key, whose name the caption shows.
    TF_Local_Entrega_Historico(QWidget* parent, const QVariant& sequencial, const QString& local);
    // The history of every deleted location.
    explicit TF_Local_Entrega_Historico(QWidget* parent);
    ~TF_Local_Entrega_Historico() override;

    platform::dbctrls::DBGrid* DBGrid1;
    platform::dbctrls::DataSource* DS_Historico;
    platform::db::Query* Q_Historico;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    // The listing keeps every column on the page (landscape, the columns narrowed alike) and
    // prints a change of several lines whole.
    void B_PrintClick(QObject* Sender) override;

    // The statement the list reads, its texts in the current language.
    QString historicoSql() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    void buildGrid();
    void retranslateUi();
    // Hides what changes rows: the history is never written from a screen.
    void somenteLeitura();

    bool m_excluidos;
    QVariant m_sequencial;
    QString m_local;
};

} // namespace norva::delivery
