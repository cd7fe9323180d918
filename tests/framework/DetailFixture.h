#pragma once

#include "tests/support/HostFixture.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"

#include "data/TDataModule_Library.h"
#include "framework/TF_DetailGrid2.h"
#include "framework/lists/TF_EntryGrid2.h"
#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/UpdateSql.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace norva::detailtest {

using namespace norva::platform::ui;
using norva::framework::TF_DetailGrid2;

// A speed button of a class of its own: the read-only switch matches classes exactly, so it
// leaves this one alone.
class TSpeedButtonProprio : public SpeedButton {
    Q_OBJECT
public:
    using SpeedButton::SpeedButton;
};

// A detail screen as a derived one builds it: data-bound edits for the list's row, two grids
// (one read-only by design), a button and a menu item of its own.
class TF_DetalheTeste : public TF_DetailGrid2 {
    Q_OBJECT
public:
    explicit TF_DetalheTeste(platform::dbctrls::DataSource* source, QWidget* parent = nullptr)
        : TF_DetailGrid2(parent) {
        setObjectName(QStringLiteral("F_DetalheTeste"));
        setWindowTitle(QStringLiteral("Item de teste"));
        auto* layout = new QVBoxLayout(clientArea());
        DBEdit1 = new platform::dbctrls::DBEdit(clientArea());
        DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
        DBEdit1->setDataSource(source);
        DBEdit1->setDataField(QStringLiteral("NOME"));
        DBEdit2 = new platform::dbctrls::DBEdit(clientArea());
        DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
        DBEdit2->setDataSource(source);
        DBEdit2->setDataField(QStringLiteral("VALOR"));
        Grid1 = new platform::dbctrls::DBGrid(clientArea());
        Grid1->setObjectName(QStringLiteral("Grid1"));
        Grid1->setDataSource(source);
        Grid2 = new platform::dbctrls::DBGrid(clientArea());
        Grid2->setObjectName(QStringLiteral("Grid2"));
        Grid2->setDataSource(source);
        Grid2->setReadOnly(true);
        layout->addWidget(DBEdit1);
        layout->addWidget(DBEdit2);
        layout->addWidget(Grid1, 1);
        layout->addWidget(Grid2, 1);
        B_Cidade = new SpeedButton(QStringLiteral("B_Cidade"), QStringLiteral("&Cidade"), ToolBar1);
        B_Cidade->setNavyBold();
        ToolBar1->addControl(B_Cidade);
        B_Proprio = new TSpeedButtonProprio(QStringLiteral("B_Proprio"), QStringLiteral("&Outro"),
                                            ToolBar1);
        B_Proprio->setNavyBold();
        ToolBar1->addControl(B_Proprio);
        Cidade1 = PopupMenu2->addItem(QStringLiteral("Cidade1"), QStringLiteral("&Cidade"));
        Cidade1->setEnabled(false); // disabled by design: given back disabled
        FirstTabField = DBEdit1;
    }

    void FormShow(QObject* Sender) override {
        TF_DetailGrid2::FormShow(Sender);
        ++shows;
    }

    platform::dbctrls::DBEdit* DBEdit1;
    platform::dbctrls::DBEdit* DBEdit2;
    platform::dbctrls::DBGrid* Grid1;
    platform::dbctrls::DBGrid* Grid2;
    SpeedButton* B_Cidade;
    SpeedButton* B_Proprio;
    QAction* Cidade1;
    int shows = 0;
};

// A list screen as the module's are built on the list-screen base: the main query with cached
// updates and its update object, a grid, and the detail screen it owns, to which "Novo",
// "Altera" and "Exclui" go.
class TF_ListaTeste : public norva::framework::TF_EntryGrid2 {
    Q_OBJECT
public:
    TF_ListaTeste() {
        setObjectName(QStringLiteral("F_ListaTeste"));
        UpdateSQL1 = new platform::db::UpdateSql(this);
        UpdateSQL1->setInsertSql({QStringLiteral("INSERT INTO DETALHE (ID, NOME, VALOR)"),
                                  QStringLiteral("VALUES (:ID, :NOME, :VALOR)")});
        UpdateSQL1->setModifySql({QStringLiteral("UPDATE DETALHE SET NOME = :NOME, VALOR = :VALOR"),
                                  QStringLiteral(" WHERE ID = :OLD_ID")});
        UpdateSQL1->setDeleteSql({QStringLiteral("DELETE FROM DETALHE WHERE ID = :OLD_ID")});
        Q_Lista = new platform::db::Query(this);
        Q_Lista->setObjectName(QStringLiteral("Q_Lista"));
        Q_Lista->setDatabaseName(QStringLiteral("Data_Base"));
        Q_Lista->setSqlText(QStringLiteral("SELECT ID, NOME, VALOR FROM DETALHE ORDER BY ID"));
        Q_Lista->setCachedUpdates(true);
        Q_Lista->setUpdateObject(UpdateSQL1);
        DS_Lista = new platform::dbctrls::DataSource(this);
        DS_Lista->setDataSet(Q_Lista);
        DBGrid1 = new platform::dbctrls::DBGrid(clientArea());
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid1->setDataSource(DS_Lista);
        auto* layout = new QVBoxLayout(clientArea());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(DBGrid1);
        bindGrid(DBGrid1);
        platform::ui::connect(B_Novo, &QToolButton::clicked, this,
                              [this] { F_Detalhe->NovoRegistro(MainTable); });
    }

    void FormCreate(QObject* Sender) override {
        TF_EntryGrid2::FormCreate(Sender);
        MainTable = Q_Lista;
        F_Detalhe = createForm<TF_DetalheTeste>(DS_Lista, this);
    }
    void B_AlteraClick(QObject* Sender) override {
        TF_EntryGrid2::B_AlteraClick(Sender);
        F_Detalhe->AlteraRegistro(MainTable);
    }
    void B_ExcluiClick(QObject* Sender) override {
        TF_EntryGrid2::B_ExcluiClick(Sender);
        F_Detalhe->ExcluiRegistro(MainTable);
    }

    platform::db::UpdateSql* UpdateSQL1;
    platform::db::Query* Q_Lista;
    platform::dbctrls::DataSource* DS_Lista;
    platform::dbctrls::DBGrid* DBGrid1;
    TF_DetalheTeste* F_Detalhe = nullptr;
};

// The module as after DBSync on a seeded host database, with a table of items for the screens
// and the list screen shown:
//   DETALHE (ID, NOME NOT NULL, VALOR >= 0) rows 1 "Matriz" 10, 2 "Filial" 20, 3 "Depósito" 30,
//   FILHO (ID, DETALHE_ID deferred reference to DETALHE), row 1 -> 3,
//   AUDITORIA (TEXTO), written by the screens' commit hook in some tests.
// Every exception that reaches the application's handler is kept in `errors`.
// On every engine.
class DetailFixture : public ::testing::TestWithParam<testsupport::TestEngine> {
protected:
    void SetUp() override {
        NORVA_REQUIRE_ENGINE(GetParam());
        Application::init();
        errors.clear();
        host = std::make_unique<HostFixture>(GetParam());
        if (host->sqlite())
            run("PRAGMA foreign_keys = ON");
        run("CREATE TABLE DETALHE (ID INTEGER PRIMARY KEY, NOME VARCHAR2(20) NOT NULL, "
            "VALOR NUMBER(12,2) CHECK (VALOR >= 0))");
        if (!host->sqlite()) {
            // A row saved without a key gets the next one, as SQLite's INTEGER PRIMARY KEY does.
            run("CREATE FUNCTION detalhe_id() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "NEW.id := COALESCE(NEW.id, (SELECT COALESCE(MAX(id), 0) + 1 FROM detalhe)); "
                "RETURN NEW; END $$");
            run("CREATE TRIGGER detalhe_id BEFORE INSERT ON DETALHE FOR EACH ROW EXECUTE "
                "FUNCTION detalhe_id()");
        }
        run("INSERT INTO DETALHE VALUES (1, 'Matriz', 10), (2, 'Filial', 20), (3, 'Depósito', 30)");
        run("CREATE TABLE FILHO (ID INTEGER PRIMARY KEY, DETALHE_ID INTEGER REFERENCES "
            "DETALHE (ID) DEFERRABLE INITIALLY DEFERRED)");
        run("INSERT INTO FILHO VALUES (1, 3)");
        run("CREATE TABLE AUDITORIA (TEXTO VARCHAR2(40))");
        host->db->setSessionUser(QStringLiteral("TESTE"));
        dm = std::make_unique<norva::data::TDataModule_Library>();
        dm->Database1->adoptHandle(host->db->handle());
        Application::instance()->setExceptionHandler(
            [this](QObject*, const std::exception& e) { errors << QString::fromUtf8(e.what()); });
        setRights(false, false, false);
        lista = createForm<TF_ListaTeste>();
        lista->show(); // reads the rights and opens the main query
        detalhe = lista->F_Detalhe;
    }
    void TearDown() override {
        if (!host)
            return;
        destroyForm(lista);
        dm.reset();
        host.reset();
        Application::finalize();
    }

public: // for the cases of table-driven tests
    // Engine SQL (Oracle's type names in table definitions) on the host's connection.
    void run(const char* sql) { ASSERT_TRUE(host->createTable(QString::fromUtf8(sql))) << sql; }
    // A trigger that refuses every `event` (UPDATE, DELETE) on DETALHE with `message`.
    void refuse(const char* name, const char* event, const char* message) {
        if (host->sqlite()) {
            ASSERT_TRUE(host->execNative(
                QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON DETALHE BEGIN "
                               "SELECT RAISE(ABORT, '%3'); END")
                    .arg(QLatin1String(name), QLatin1String(event), QString::fromUtf8(message))));
            return;
        }
        ASSERT_TRUE(host->execNative(
            QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "RAISE EXCEPTION '%2'; END $$")
                .arg(QLatin1String(name), QString::fromUtf8(message))));
        ASSERT_TRUE(host->execNative(
            QStringLiteral(
                "CREATE TRIGGER %1 BEFORE %2 ON DETALHE FOR EACH ROW EXECUTE FUNCTION %1()")
                .arg(QLatin1String(name), QLatin1String(event))));
    }
    void allow(const char* name) {
        ASSERT_TRUE(host->execNative(
            host->sqlite()
                ? QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(name))
                : QStringLiteral("DROP TRIGGER %1 ON DETALHE").arg(QLatin1String(name))));
    }
    // What the engine says when a constraint refuses a row: SQLite's words, or PostgreSQL's.
    QString refusal(const char* sqliteText) const {
        if (host->sqlite())
            return QString::fromUtf8(sqliteText);
        const QString t = QString::fromUtf8(sqliteText);
        if (t == QLatin1String("CHECK constraint failed"))
            return QStringLiteral("violates check constraint");
        if (t == QLatin1String("FOREIGN KEY constraint failed"))
            return QStringLiteral("violates foreign key constraint");
        return t;
    }
    void setRights(bool noInsert, bool noUpdate, bool noDelete) {
        host->db->setUserRights(QStringLiteral("TESTE"), noInsert, noUpdate, noDelete);
    }

    // The committed rows of DETALHE as "id:name:value", read on a connection of their own (so
    // also after the screen's connection was closed).
    QString stored(const char* table = "DETALHE") const {
        return host->server->rows(
            QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
    }

    platform::db::Query& table() { return *lista->MainTable; }
    QString field(const char* name) {
        return table().fieldByName(QLatin1String(name)).value().toString();
    }

    // Inside a modal loop: the screen becomes the active window, then `field` gets the text.
    void type(platform::dbctrls::DBEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void activate() {
        detalhe->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(detalhe));
    }

    // Screenshots for a person to look at, when NORVA_SCREENSHOT_DIR names a folder.
    static void screenshot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("NORVA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        QTest::qWait(50);
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    testsupport::ModalWatchdog watchdog;
    std::unique_ptr<HostFixture> host;
    std::unique_ptr<norva::data::TDataModule_Library> dm;
    TF_ListaTeste* lista = nullptr;
    TF_DetalheTeste* detalhe = nullptr;
    QStringList errors;
};

} // namespace norva::detailtest
