#pragma once

#include "framework/TF_Global_Form5.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"

#include <QPointer>
#include <functional>
#include <vector>

class QAction;

namespace norva::platform::db {
class Database;
class Query;
} // namespace norva::platform::db
namespace norva::platform::i18n {
class LanguageComponent;
}

namespace norva::framework {

// The base of the detail (edit) screens: a modal window in which the current row of a list
// screen's main query is added, changed, viewed or deleted. The base owns the record workflow
// (the dataset state of each mode, the save and delete transactions, the question on closing
// with unsaved changes, save and new) and a read-only mode for users without the right to
// change, which disables the screen's buttons, menu items and data grids and remembers their
// states to give them back on the next new row. A derived screen adds the data-bound controls
// (bound to the list screen's data source), sets FirstTabField, and may replace OnCommit.
class TF_DetailGrid2 : public TF_Global_Form5 {
    Q_OBJECT

public:
    using ShowHandler = std::function<void(QObject* Sender)>;

    // One remembered control. Entry 0 of the table holds only the form's show handler.
    struct TSavedObject {
        QPointer<QObject> SavedObject;
        // "TSpeedButton", "TMenuItem" or "TDBGrid": how the state is given back.
        QString SavedClass;
        bool Enabled = false;
        bool ReadOnly = false;
        ShowHandler OnShow;
    };

    explicit TF_DetailGrid2(QWidget* parent = nullptr);
    ~TF_DetailGrid2() override;

    platform::ui::SpeedButton* B_Novo;
    platform::ui::SpeedButton* B_Grava;
    platform::ui::SpeedButton* B_Sair;
    platform::ui::PopupMenu* PopupMenu1;
    QAction* Novo1;
    QAction* Grava1;
    QAction* N1;
    QAction* Sair1;
    // For a derived screen's grids; the base binds no handlers to it.
    platform::ui::PopupMenu* PopupMenu2;
    QAction* Adiciona1;
    QAction* Modifica1;
    QAction* Exclui1;
    platform::i18n::LanguageComponent* siLang_F_DetailGrid2;

    // The list screen's main query being edited; not owned.
    platform::db::Query* MainTable = nullptr;
    // Receives the focus when the screen is shown.
    QWidget* FirstTabField = nullptr;
    // The user's rights, read at every new-row or change call: true means not allowed.
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Runs inside the save (false) or delete (true) transaction once the cached updates were
    // applied; an exception from it undoes the whole save or delete.
    std::function<void(bool)> OnCommit;
    // The form's show handler (FormShow unless detached by the read-only switch).
    ShowHandler OnShow;

    // Called by the list screen with its main query.
    void NovoRegistro(platform::db::Query* Query);
    void AlteraRegistro(platform::db::Query* Query);
    void ExcluiRegistro(platform::db::Query* Query);
    void ConsultaRegistro(platform::db::Query* Query);

    virtual void Novo();
    void Altera();
    virtual void Grava();
    void Cancela();
    void ExecutaOnExit();

    virtual void FormCreate(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormActivate(QObject* Sender);
    virtual void FormClose(QObject* Sender, platform::ui::CloseAction& Action);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void B_NovoClick(QObject* Sender);
    virtual void B_GravaClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void Novo1Click(QObject* Sender);
    virtual void Grava1Click(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);

    // The class name a remembered control is recorded under: exactly our speed button, menu
    // item (QAction) or data grid; a descendant class gives an empty name and is not remembered.
    static QString savedClassOf(const QObject* component);

protected:
    void doCreate() override;
    void doShow() override;
    void doActivate() override;
    void doClose(platform::ui::CloseAction& action) override;
    void doKeyPress(QChar& key) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildToolBar();
    void buildMenus();
    void buildTranslations();
    void retranslateUi();
    void readRights();
    void restoreSavedObjects();
    void switchToReadOnly();
    void rememberAndDisable(QObject* component, const QString& savedClass);
    void showModalAndDropUnsavedRow();
    static void commitIfActive(platform::db::Database& db);
    static void rollbackAfterFailure(platform::db::Database& db) noexcept;

    std::vector<TSavedObject> SavedObjects;
    bool SaveObjectsNow = false;
};

} // namespace norva::framework
