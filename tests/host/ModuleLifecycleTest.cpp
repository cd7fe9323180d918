/*
 * Drives ModuleLifecycle directly, without loading the library, and follows the module through its
 * stages. Construction runs the units' start-up code and creates the global DataModule_Library;
 * dbSync takes over the host's connection and turns its session rows into parameters and a
 * language; libExit frees the shared instances; destruction finalizes the units. Those globals are
 * what the tests look at, so the lifecycle object has to exist while they are used. The screens
 * and the error dialog are run with scripted answers, so no window waits for a user.
 */
#include "tests/support/HostFixture.h"

#include "data/TDataModule_Library.h"
#include "delivery/TF_Local_Entrega.h"
#include "errors/TF_Erro.h"
#include "host/api/LocalEntregaModule.h"
#include "host/core/ModuleGlobals.h"
#include "host/core/ModuleLifecycle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"
#include "services/ServicesRegistration.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"
#include "validation/UDeDadosParaJSON.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTimer>

#include "platform/sql/SqlError.h"

#include <gtest/gtest.h>

using norva::host::DataModule_Library;
using norva::host::ModuleLifecycle;

namespace {

// The module loaded in a host with a seeded database, on every engine.
class ModuleLifecycleTest : public HostEngineTest {
protected:
    void SetUp() override {
        HostEngineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        lifecycle = std::make_unique<ModuleLifecycle>();
    }
    // Destroys the module while the host fixture still exists, because the module's database may
    // be using the host's connection.
    void TearDown() override { lifecycle.reset(); }
    // The order goes into n_value, the column that decides the sequence in which the parameters
    // are read, whatever the order of insertion.
    void addSessionRow(const QString& name, const QString& value, int order) {
        host->db->exec(QStringLiteral("insert into norva.norva_session (name, c_value, n_value) "
                                      "values (:n, :c, :o)"),
                       {name, value, order});
    }
    int language() const { return DataModule_Library->siLangDispatcher_Main->activeLanguage(); }
    QStringList params() const { return DataModule_Library->Database1->params(); }

    std::unique_ptr<ModuleLifecycle> lifecycle;
};
NORVA_ON_EVERY_ENGINE(ModuleLifecycleTest);

TEST_P(ModuleLifecycleTest, LoadCreatesDataModuleWithBuiltInParameters) {
    ASSERT_TRUE(DataModule_Library);
    EXPECT_EQ(DataModule_Library->objectName(), QStringLiteral("DataModule_Library"));
    EXPECT_EQ(DataModule_Library->Database1->aliasName(), QStringLiteral("Data_Base"));
    // No connection is made on load. The 21 parameters and language 1 are built-in defaults, in
    // force until dbSync replaces them.
    EXPECT_FALSE(DataModule_Library->Database1->connected());
    EXPECT_EQ(params().size(), 21);
    EXPECT_EQ(params().first(), QStringLiteral("SERVER NAME="));
    EXPECT_EQ(params().last(), QStringLiteral("DEFAULT COMPANY=1"));
    EXPECT_EQ(language(), 1);
    // The units' start-up code ran first.
    EXPECT_TRUE(services_IsRegistered());
    ASSERT_NE(norva::validation::MapaTitulo, nullptr);
}

// Needs no database, so it is a plain test. The inner block separates the two stages: libExit runs
// inside it, and the maps must survive that; the destructor at its end is what clears them.
TEST(ModuleUnload, UnitsAreFinalizedWithTheModule) {
    {
        ModuleLifecycle module;
        EXPECT_NE(norva::validation::MapaConvenio, nullptr);
        module.libExit();
        EXPECT_NE(norva::validation::MapaConvenio, nullptr); // LibExit leaves them to the unload
    }
    EXPECT_EQ(norva::validation::MapaTitulo, nullptr);
    EXPECT_EQ(norva::validation::MapaConvenio, nullptr);
    EXPECT_FALSE(services_IsRegistered());
    EXPECT_FALSE(DataModule_Library);
}

// A list whose detail screen could not be created (the failure was reported then) says so
// again on every button that needs it, instead of acting on a screen that is not there.
TEST(ModuleScreens, AListWithoutItsDetailScreenSaysSoOnNewChangeAndDelete) {
    class SemDetalhe : public norva::delivery::TF_Local_Entrega {
    public:
        // Throwing here interrupts the form's start-up, so the list exists but its detail screen
        // does not. createForm reports the exception as a message and still returns the list,
        // whose buttons are then clicked.
        void FormCreate(QObject*) override {
            throw std::runtime_error("Falha ao criar a tela de detalhes.");
        }
    };
    ModuleLifecycle module;
    const QString unavailable = QStringLiteral(
        "A tela de detalhes do local de entrega não pôde ser criada. Feche a lista e abra-a "
        "novamente; se o problema continuar, chame o suporte.");
    norva::testsupport::ScriptedMessages messages;
    // The script is filled before the form is created, since the first message already appears
    // during creation. Four are expected: one for the failure, then one for each of the three
    // buttons.
    messages.expect(norva::platform::ui::MessageType::Error,
                    QStringLiteral("Falha ao criar a tela de detalhes."));
    for (int i = 0; i < 3; ++i)
        messages.expect(norva::platform::ui::MessageType::Error, unavailable);
    auto* list = norva::platform::ui::createForm<SemDetalhe>();
    list->B_Novo->click();
    list->B_Altera->click();
    list->B_Exclui->click();
    EXPECT_EQ(messages.pending(), 0);
    norva::platform::ui::destroyForm(list);
}

TEST_P(ModuleLifecycleTest, DbSyncConsumesSessionRowsAndSetsLanguage) {
    // The first number is the language and the second the company, as the LANGUAGE=2 and DEFAULT
    // COMPANY=12 parameters below show.
    host->db->writeSessionRows(2, 12);
    lifecycle->dbSync(host->db->handle());
    EXPECT_EQ(language(), 2);
    EXPECT_TRUE(params().contains(QStringLiteral("LANGUAGE=2")));
    EXPECT_TRUE(params().contains(QStringLiteral("DEFAULT COMPANY=12")));
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA.NORVA_SESSION")).toInt(), 0);
    EXPECT_TRUE(DataModule_Library->Database1->adopted());

    // The rows were consumed: a second call finds none.
    lifecycle->dbSync(host->db->handle());
    // A call that finds no rows does not keep the earlier values: the parameter list becomes empty
    // and the language goes back to 1.
    EXPECT_TRUE(params().isEmpty());
    EXPECT_EQ(language(), 1);

    lifecycle->libExit();
    EXPECT_FALSE(DataModule_Library);
    // Freeing the data module must not close the connection, which it had only adopted from the
    // host.
    EXPECT_TRUE(host->db->connection().isOpen());
}

TEST_P(ModuleLifecycleTest, LanguageParameterCases) {
    // Only whole numbers of a known language count. "2.5" is not cut to 2, and text, an empty
    // value, a missing row and the unknown 9 all give 1. The cases can share one database because
    // dbSync removes the row it has read, so the null case really finds none.
    const struct {
        const char* value; // null: no LANGUAGE row
        int expected;
    } cases[] = {{"3", 3},   {"2", 2}, {"1", 1},     {"abc", 1},
                 {"2.5", 1}, {"", 1},  {nullptr, 1}, {"9", 1}};
    for (const auto& c : cases) {
        if (c.value)
            addSessionRow(QStringLiteral("*BDE*LANGUAGE"), QString::fromUtf8(c.value), 1);
        lifecycle->dbSync(host->db->handle());
        EXPECT_EQ(language(), c.expected) << (c.value ? c.value : "(absent)");
    }
}

// The rows go in unsorted and come out by their order number, joined by CR LF with none at the
// end. The marker is removed wherever it occurs, so "*BDE*X*BDE*Y" becomes "XY". "OUTRO" has no
// marker: it is neither returned nor deleted, which is why one row remains.
TEST_P(ModuleLifecycleTest, SessionRowsInOrderWithEveryMarkerRemoved) {
    addSessionRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("12"), 2);
    addSessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    addSessionRow(QStringLiteral("*BDE*X*BDE*Y"), QStringLiteral("z"), 3);
    addSessionRow(QStringLiteral("OUTRO"), QStringLiteral("fica"), 0);
    // Only the handle is adopted, without dbSync, because dbSync would read and delete the rows
    // before the direct call below could return them.
    DataModule_Library->Database1->adoptHandle(host->db->handle());
    const QString text = DataModule_Library->CarregaParametrosSessao();
    EXPECT_EQ(text, QStringLiteral("LANGUAGE=3\r\nDEFAULT COMPANY=12\r\nXY=z"));
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA.NORVA_SESSION")).toInt(), 1);
    EXPECT_EQ(DataModule_Library->CarregaParametrosSessao(), QString());
}

TEST_P(ModuleLifecycleTest, DbSyncRunsInTheHostsUncommittedSession) {
    ASSERT_TRUE(host->execNative(QStringLiteral("BEGIN")));
    addSessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
    lifecycle->dbSync(host->db->handle());
    EXPECT_EQ(language(), 3); // read the host's uncommitted row
    // Undoes the host's insert together with the module's deletion of the row, as both ran in the
    // same transaction, so the table is back to having no rows.
    ASSERT_TRUE(host->execNative(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA.NORVA_SESSION")).toInt(), 0);
}

TEST_P(ModuleLifecycleTest, ForeignHandleFailsAndModuleStaysUsable) {
    // Called directly, dbSync lets the platform's SqlError through; a host that goes through the
    // library's entry point receives norva::ModuleError instead. The refused handle must leave the
    // module able to accept a valid one.
    EXPECT_THROW(lifecycle->dbSync(quintptr(0x1234)), norva::platform::db::SqlError);
    host->db->writeSessionRows(3, 1);
    lifecycle->dbSync(host->db->handle());
    EXPECT_EQ(language(), 3);
}

TEST_P(ModuleLifecycleTest, ModalCallRefusesWhenClocksDifferByMoreThanThreeHours) {
    host->db->writeSessionRows(1, 1);
    lifecycle->dbSync(host->db->handle());
    // 3 * 3600 + 60 = 10860 seconds, one minute beyond the limit, tried with the server ahead and
    // behind, so a comparison that forgot the absolute difference would fail.
    for (qint64 offset : {3 * 3600 + 60, -(3 * 3600 + 60)}) {
        host->moveServerClock(offset);
        norva::testsupport::ScriptedMessages messages;
        messages.expect(
            norva::platform::ui::MessageType::Warning,
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        lifecycle->openDeliveryLocations(true);
    }
}

// Follows an exception from a handler to the user: the timer's slot throws, the platform catches
// it and passes it to the application's handler, and the error dialog opens with a readable text.
TEST_P(ModuleLifecycleTest, ErrorsOfHandlersReachTheErrorDialogAfterDbSync) {
    host->db->writeSessionRows(1, 1);
    lifecycle->dbSync(host->db->handle());
    ASSERT_TRUE(norva::platform::ui::Application::instance()->mainWindow());
    ASSERT_TRUE(norva::platform::ui::Application::instance()->hasExceptionHandler());
    QString shown;
    // Runs when a modal window appears. It copies the text and closes the dialog, whose own event
    // loop would otherwise keep processEvents from returning.
    norva::testsupport::WhenModal closeDialog([&](QWidget* w) {
        if (auto* erro = qobject_cast<norva::errors::TF_Erro*>(w)) {
            shown = erro->Memo1->toPlainText();
            erro->close();
        }
    });
    QTimer trigger;
    // The engine's own text for a duplicate key, as the host's messages know it.
    const QString duplicate =
        sqlite() ? QStringLiteral("UNIQUE constraint failed: NORVA_FIN.CEP.CEP")
                 : QStringLiteral("duplicate key value violates unique constraint \"cep_pkey\"");
    // The platform's connect is used because it catches what the slot throws; with a plain
    // QObject::connect the exception would escape into Qt's event loop, which does not support
    // that.
    norva::platform::ui::connect(&trigger, &QTimer::timeout, &trigger, [duplicate] {
        throw std::runtime_error(duplicate.toStdString());
    });
    trigger.setSingleShot(true);
    trigger.start(0);
    // Stops as soon as the text has been read, and after 50 passes of up to 20 ms in any case,
    // about one second, so a dialog that never opens becomes a failed comparison.
    for (int i = 0; i < 50 && shown.isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(shown, QStringLiteral("Registro já cadastrado."));
    // The dialog shows the translated sentence, while the engine's own text is kept unchanged for
    // support.
    EXPECT_EQ(norva::host::F_Erro->sMensagemTecnica, duplicate);
}

TEST_P(ModuleLifecycleTest, LibExitFreesTheSharedInstancesInOrder) {
    // A QPointer becomes null when its object is deleted, so this second reference proves that the
    // dialog was destroyed and not merely that the global was reset.
    QPointer<norva::errors::TF_Erro> erro = norva::host::F_Erro;
    ASSERT_TRUE(erro);
    lifecycle->libExit();
    EXPECT_FALSE(erro);
    EXPECT_FALSE(norva::host::F_Erro);
    EXPECT_FALSE(DataModule_Library);
    // The handle is a valid one, so the refusal comes from the module having already exited.
    EXPECT_THROW(lifecycle->dbSync(host->db->handle()), norva::ModuleError);
}

} // namespace
