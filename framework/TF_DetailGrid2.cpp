#include "framework/TF_DetailGrid2.h"

#include "data/DatabaseRoutines.h"
#include "data/TDataModule_Library.h"
#include "framework/UserRights.h"
#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/i18n/LanguageComponent.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QShowEvent>

namespace norva::framework {

using platform::db::Database;
using platform::db::Query;
using platform::dbctrls::DBEdit;
using platform::dbctrls::DBGrid;
using platform::dbctrls::DBMemo;
using platform::i18n::LanguageComponent;
using namespace norva::platform::ui;

namespace {

const QString kSpeedButton = QStringLiteral("TSpeedButton");
const QString kMenuItem = QStringLiteral("TMenuItem");
const QString kDBGrid = QStringLiteral("TDBGrid");

// The components the form owns, in creation order, without looking into other windows of the
// module that it may own (their components are theirs).
template <typename F> void forEachComponent(QObject* owner, F&& f) {
    for (QObject* child : owner->children()) {
        f(child);
        if (!qobject_cast<Form*>(child))
            forEachComponent(child, f);
    }
}

// Text typed into an edit or memo bound to the dataset that has not reached its field yet (it
// gets there on leaving the control or on the save).
template <typename Control> bool typedInto(const QWidget* form, const Query* dataSet) {
    for (const Control* c : form->findChildren<Control*>()) {
        if (c->isModified() && c->dataSource() && c->dataSource()->dataSet() == dataSet)
            return true;
    }
    return false;
}

} // namespace

TF_DetailGrid2::TF_DetailGrid2(QWidget* parent)
    : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_DetailGrid2"));
    setWindowTitle(QStringLiteral("F_DetailGrid2"));
    setBorderStyle(BorderStyle::Sizeable);
    setBorderIcons(true, true, false);
    setPosition(Position::ScreenCenter);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    setKeyPreview(true);
    buildToolBar();
    buildMenus();
    buildTranslations();
    retranslateUi();
    setClientSize(535, 245);
    OnCommit = [](bool) {};
    OnShow = [this](QObject* Sender) { FormShow(Sender); };
}

TF_DetailGrid2::~TF_DetailGrid2() = default;

void TF_DetailGrid2::buildToolBar() {
    auto add = [this](const char* name) {
        auto* b = new SpeedButton(QString::fromLatin1(name), QString(), ToolBar1);
        b->setFixedSize(76, 26);
        b->setNavyBold();
        ToolBar1->addControl(b);
        return b;
    };
    B_Novo = add("B_Novo");
    B_Grava = add("B_Grava");
    B_Sair = add("B_Sair");
    platform::ui::connect(B_Novo, &QToolButton::clicked, this, [this] { B_NovoClick(B_Novo); });
    platform::ui::connect(B_Grava, &QToolButton::clicked, this, [this] { B_GravaClick(B_Grava); });
    platform::ui::connect(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(B_Sair); });
}

void TF_DetailGrid2::buildMenus() {
    PopupMenu1 = new PopupMenu(QStringLiteral("PopupMenu1"), this);
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"),
                                {QKeySequence(Qt::Key_Insert)});
    Grava1 = PopupMenu1->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                                 {QKeySequence(Qt::CTRL | Qt::Key_S)});
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"),
                                {QKeySequence(Qt::Key_Escape)});
    setPopupMenu(PopupMenu1);
    platform::ui::connect(Novo1, &QAction::triggered, this, [this] { Novo1Click(Novo1); });
    platform::ui::connect(Grava1, &QAction::triggered, this, [this] { Grava1Click(Grava1); });
    platform::ui::connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(Sair1); });

    PopupMenu2 = new PopupMenu(QStringLiteral("PopupMenu2"), this);
    Adiciona1 = PopupMenu2->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                                    {QKeySequence(Qt::Key_Insert)});
    Modifica1 = PopupMenu2->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                    {QKeySequence(Qt::ALT | Qt::Key_Return)});
    Exclui1 = PopupMenu2->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                  {QKeySequence(Qt::CTRL | Qt::Key_Delete)});
}

void TF_DetailGrid2::buildTranslations() {
    siLang_F_DetailGrid2 = new LanguageComponent(
        QStringLiteral("siLang_F_DetailGrid2"),
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}, this);
    LanguageComponent* t = siLang_F_DetailGrid2;
    t->addTranslation(QStringLiteral("Novo1"), {"&Novo", "&Nuevo", "&New"});
    t->addTranslation(QStringLiteral("Sair1"), {"&Sair", "&Salir", "E&xit"});
    t->addTranslation(QStringLiteral("Adiciona1"),
                      {"&Adiciona", QString::fromUtf8("&Añade"), "&Adds"});
    t->addTranslation(QStringLiteral("Exclui1"), {"&Exclui", "&Borra", "&Delete"});
    t->addTranslation(QStringLiteral("Grava1"), {"&Grava", "", ""});
    t->addTranslation(QStringLiteral("Modifica1"), {"&Modifica", "", ""});
    if (norva::data::TDataModule_Library* dm = norva::data::TDataModule_Library::current())
        t->setDispatcher(dm->siLangDispatcher_Main);
}

// The tool bar follows the module's catalogues; the pop-up menus follow the form's own table above
// (which keeps "&Grava" and "&Modifica" as they are: it stores no translation for them).
void TF_DetailGrid2::retranslateUi() {
    B_Novo->setText(tr("&Novo"));
    B_Novo->setHint(tr("Grava e insere um novo registro"), true);
    B_Grava->setText(tr("&Grava"));
    B_Grava->setHint(tr("Grava e fecha a tela"), true);
    B_Sair->setText(tr("&Sair"));
    B_Sair->setHint(tr("Fechar a tela"), true);
}

void TF_DetailGrid2::changeEvent(QEvent* event) {
    TF_Global_Form5::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

// --- Calls of the list screen ---

void TF_DetailGrid2::readRights() {
    const UserRights rights = UserRights::read(this);
    NO_Insert = rights.noInsert;
    NO_Update = rights.noUpdate;
    NO_Delete = rights.noDelete;
}

void TF_DetailGrid2::NovoRegistro(Query* Query) {
    readRights();
    restoreSavedObjects();
    SavedObjects.clear();
    MainTable = Query;
    SaveObjectsNow = false;
    Novo();
    showModalAndDropUnsavedRow();
}

void TF_DetailGrid2::AlteraRegistro(Query* Query) {
    MainTable = Query;
    readRights();
    if (!OnShow && !SavedObjects.empty() && SavedObjects.front().OnShow)
        OnShow = SavedObjects.front().OnShow;
    SaveObjectsNow = NO_Update;
    Altera();
    showModalAndDropUnsavedRow();
}

void TF_DetailGrid2::ConsultaRegistro(Query* Query) {
    MainTable = Query;
    const auto enableSaving = [this](bool on) {
        B_Grava->setEnabled(on);
        B_Novo->setEnabled(on);
        Grava1->setEnabled(on);
        Novo1->setEnabled(on);
    };
    enableSaving(false);
    try {
        showModal();
    } catch (...) {
        enableSaving(true);
        throw;
    }
    enableSaving(true);
}

void TF_DetailGrid2::showModalAndDropUnsavedRow() {
    showModal();
    if (MainTable && MainTable->editing())
        MainTable->cancel();
}

void TF_DetailGrid2::ExcluiRegistro(Query* Query) {
    if (Messages::confirm(QStringLiteral("Deseja excluir registro?"), MessageButtons::YesNo) !=
        MessageResult::Yes)
        return;
    MainTable = Query;
    Database& db = MainTable->database();
    if (!db.inTransaction())
        db.startTransaction();
    try {
        MainTable->deleteRecord();
        MainTable->applyUpdates();
        OnCommit(true);
        // The connection's transaction is committed even when the caller had started it:
        // callers rely on a delete ending their transaction.
        commitIfActive(db);
    } catch (...) {
        rollbackAfterFailure(db);
        Cancela();
        throw;
    }
    MainTable->commitUpdates();
}

// --- Record steps ---

void TF_DetailGrid2::Novo() {
    MainTable->insert();
}

void TF_DetailGrid2::Altera() {
    MainTable->edit();
}

void TF_DetailGrid2::Grava() {
    ExecutaOnExit();
    Database& db = MainTable->database();
    // The post only moves the row into the cache; its checks and questions run here, before
    // the transaction, so no lock is held while the user reads a message or thinks about an
    // answer (on SQLite a transaction holds the whole file's write lock: every other
    // workstation's save would wait on it, then fail).
    // A refused post leaves the row in insert or edit state with the user's values.
    try {
        MainTable->post();
    } catch (...) {
        rollbackAfterFailure(db);
        throw;
    }
    try {
        if (!db.inTransaction())
            db.startTransaction();
        MainTable->applyUpdates();
        OnCommit(false);
        // The connection's transaction is committed even when the caller had started it:
        // callers rely on a save ending their transaction.
        commitIfActive(db);
    } catch (...) {
        rollbackAfterFailure(db);
        // The user's values stay on screen, ready to be corrected and saved again.
        try {
            Altera();
        } catch (...) {
        }
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid2::commitIfActive(Database& db) {
    // A connection closed under the save took the transaction, and the save, with it: that is
    // a failure to report, never a save done.
    db.ensureConnected();
    if (db.inTransaction())
        db.commit();
}

void TF_DetailGrid2::rollbackAfterFailure(Database& db) noexcept {
    // The error being handled is the one the user must see; a rollback that fails as well (the
    // connection is gone, and its transaction with it) must not hide it.
    try {
        if (db.inTransaction())
            db.rollback();
    } catch (...) {
    }
}

void TF_DetailGrid2::Cancela() {
    MainTable->cancelUpdates();
}

void TF_DetailGrid2::ExecutaOnExit() {
    auto* edit = qobject_cast<DBEdit*>(activeControl());
    if (!edit)
        return;
    // The value being typed reaches its field and the edit's exit validation runs before the
    // save, once: written here directly, so that an error of either reaches the caller only.
    const DBEdit::ExitHandler handler = edit->onExit();
    edit->setOnExit({});
    struct Restore {
        DBEdit* edit;
        const DBEdit::ExitHandler& handler;
        ~Restore() {
            edit->setOnExit(handler);
            if (edit->isEnabled() && edit->isVisible() && edit->focusPolicy() != Qt::NoFocus)
                edit->setFocus(Qt::OtherFocusReason);
        }
    } restore{edit, handler};
    edit->updateRecord();
    if (handler)
        handler(edit);
}

// --- Read-only mode ---

QString TF_DetailGrid2::savedClassOf(const QObject* component) {
    const QMetaObject* m = component->metaObject();
    if (m == &SpeedButton::staticMetaObject)
        return kSpeedButton;
    if (m == &QAction::staticMetaObject) {
        // A menu's own action stands for the menu, not for one of its items.
        const auto* menu = qobject_cast<const QMenu*>(component->parent());
        if (menu && menu->menuAction() == component)
            return QString();
        return kMenuItem;
    }
    if (m == &DBGrid::staticMetaObject)
        return kDBGrid;
    return QString();
}

void TF_DetailGrid2::switchToReadOnly() {
    if (!SaveObjectsNow)
        return;
    raise();
    activateWindow();
    // Entry 0 holds the show handler; a handler already held stays when none is attached.
    if (SavedObjects.empty())
        SavedObjects.emplace_back();
    if (OnShow)
        SavedObjects.front().OnShow = OnShow;
    OnShow = nullptr;
    forEachComponent(this, [this](QObject* c) {
        const QString savedClass = savedClassOf(c);
        if (savedClass.isEmpty())
            return;
        const QString name = c->objectName();
        if ((savedClass == kSpeedButton && name == QLatin1String("B_Sair")) ||
            (savedClass == kMenuItem && name == QLatin1String("Sair1")))
            return;
        rememberAndDisable(c, savedClass);
    });
    SaveObjectsNow = false;
}

void TF_DetailGrid2::rememberAndDisable(QObject* component, const QString& savedClass) {
    // A control already remembered by an earlier read-only opening keeps the state recorded
    // then: what it shows now is that opening's disabled state, and giving that back would
    // leave the screen disabled for good.
    bool known = false;
    for (std::size_t i = 1; i < SavedObjects.size() && !known; ++i)
        known = SavedObjects[i].SavedObject == component;
    if (!known) {
        TSavedObject entry;
        entry.SavedObject = component;
        entry.SavedClass = savedClass;
        if (savedClass == kSpeedButton)
            entry.Enabled = static_cast<SpeedButton*>(component)->isEnabled();
        else if (savedClass == kMenuItem)
            entry.Enabled = static_cast<QAction*>(component)->isEnabled();
        else
            entry.ReadOnly = static_cast<DBGrid*>(component)->readOnly();
        SavedObjects.push_back(entry);
    }
    if (savedClass == kSpeedButton)
        static_cast<SpeedButton*>(component)->setEnabled(false);
    else if (savedClass == kMenuItem)
        static_cast<QAction*>(component)->setEnabled(false);
    else
        static_cast<DBGrid*>(component)->setReadOnly(true);
}

void TF_DetailGrid2::restoreSavedObjects() {
    for (std::size_t i = 0; i < SavedObjects.size(); ++i) {
        const TSavedObject& e = SavedObjects[i];
        if (i == 0) {
            if (e.OnShow)
                OnShow = e.OnShow;
            continue;
        }
        QObject* c = e.SavedObject.data();
        if (!c)
            continue;
        if (e.SavedClass == kSpeedButton)
            static_cast<SpeedButton*>(c)->setEnabled(e.Enabled);
        else if (e.SavedClass == kMenuItem)
            static_cast<QAction*>(c)->setEnabled(e.Enabled);
        else if (e.SavedClass == kDBGrid)
            static_cast<DBGrid*>(c)->setReadOnly(e.ReadOnly);
    }
}

// --- Handlers ---

void TF_DetailGrid2::FormCreate(QObject*) {
    OnCommit = [](bool) {};
    SavedObjects.clear();
}

void TF_DetailGrid2::FormShow(QObject*) {
    try {
        if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->isVisible() &&
            FirstTabField->focusPolicy() != Qt::NoFocus)
            FirstTabField->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        // Focusing is a convenience; the screen works without it.
    }
}

void TF_DetailGrid2::FormActivate(QObject*) {
    switchToReadOnly();
}

void TF_DetailGrid2::FormClose(QObject*, CloseAction& Action) {
    if (!MainTable || NO_Update || !MainTable->cachedUpdates())
        return;
    // What is still being typed counts as a change too: leaving with a click on "Sair" right
    // after typing must not lose it without a question.
    if (!MainTable->updatesPending() && !norva::data::RegistroAlterado(MainTable) &&
        !typedInto<DBEdit>(this, MainTable) && !typedInto<DBMemo>(this, MainTable))
        return;
    switch (Messages::confirm(QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                              MessageButtons::YesNoCancel)) {
    case MessageResult::Yes:
        Grava();
        break;
    case MessageResult::No:
        Cancela();
        break;
    default:
        Action = CloseAction::None;
        break;
    }
}

void TF_DetailGrid2::FormKeyPress(QObject*, QChar& Key) {
    enterAsTab(Key);
}

void TF_DetailGrid2::B_NovoClick(QObject* Sender) {
    Grava();
    Novo();
    // The show handler again: the focus goes back to the first field and a derived screen's
    // show initialisation repeats for the new row.
    if (OnShow)
        OnShow(Sender);
}

void TF_DetailGrid2::B_GravaClick(QObject*) {
    Grava();
    close();
}

void TF_DetailGrid2::B_SairClick(QObject*) {
    close();
}

void TF_DetailGrid2::Novo1Click(QObject*) {
    // A click by code, like the user's, whatever state the button is in: the item's own
    // enabled state is what guards it.
    Q_EMIT B_Novo->clicked(false);
}

void TF_DetailGrid2::Grava1Click(QObject*) {
    Q_EMIT B_Grava->clicked(false);
}

void TF_DetailGrid2::Sair1Click(QObject*) {
    Q_EMIT B_Sair->clicked(false);
}

void TF_DetailGrid2::doCreate() {
    FormCreate(this);
}

void TF_DetailGrid2::doShow() {
    if (OnShow)
        OnShow(this);
}

void TF_DetailGrid2::doActivate() {
    FormActivate(this);
}

void TF_DetailGrid2::doClose(CloseAction& action) {
    FormClose(this, action);
}

void TF_DetailGrid2::doKeyPress(QChar& key) {
    FormKeyPress(this, key);
}

void TF_DetailGrid2::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    // The read-only switch belongs to the activation; a window system that does not activate
    // a new window (or not yet) must not leave a user without the change right able to save.
    if (SaveObjectsNow && !event->spontaneous())
        guarded(this, [this] { switchToReadOnly(); });
}

} // namespace norva::framework
