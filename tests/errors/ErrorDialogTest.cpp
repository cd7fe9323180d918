#include "tests/support/HostFixture.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/WhenModal.h"

#include "data/FormatSettings.h"
#include "erp_standin/schema/HostSchema.h"
#include "erp_standin/schema/SqliteHostFunctions.h"
#include "errors/QueryTableModel.h"
#include "errors/TF_Erro.h"
#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"
#include "framework/TF_Single_Form5.h"
#include "platform/dataset/Database.h"
#include "platform/sql/SqlError.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Application.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace norva::platform::ui;
using norva::errors::TF_Erro;
using norva::errors::TF_ProcessarContabilizacaoInconsistencia;

namespace {

// Screenshots for a person to look at, when NORVA_SCREENSHOT_DIR names a folder.
void screenshot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("NORVA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QTest::qWait(50);
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A simulated fault of the engine: the list's substr() fails while `g_failSubstr` is set.
bool g_failSubstr = false;
void failingSubstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (g_failSubstr)
        return sqlite3_result_error(ctx, "falha simulada ao ler as inconsistências", -1);
    const unsigned char* text = sqlite3_value_text(argv[0]);
    const int start = sqlite3_value_int(argv[1]);
    const int length = argc > 2 ? sqlite3_value_int(argv[2]) : -1;
    QString s =
        QString::fromUtf8(reinterpret_cast<const char*>(text ? text : (const unsigned char*)""));
    sqlite3_result_text(ctx, s.mid(start - 1, length).toUtf8().constData(), -1, SQLITE_TRANSIENT);
}

// The module as after DBSync: the alias on the host's connection, the dialog as the handler.
class ErrorDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::init();
        norva::data::FormatSettings::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
        host = std::make_unique<HostFixture>();
        host->db->setCompany(1);
        database = std::make_unique<norva::platform::db::Database>();
        database->setAliasName(QStringLiteral("Data_Base"));
        database->adoptHandle(host->db->handle());
        F_Erro = createForm<TF_Erro>();
        Application::instance()->own(F_Erro);
        Application::instance()->ensureMainWindow();
        Application::instance()->setExceptionHandler(
            [this](QObject* sender, const std::exception& e) { F_Erro->Translate(sender, e); });
    }
    void TearDown() override {
        norva::erp_standin::SqliteHostFunctions::setClockOffsetSeconds(0);
        g_failSubstr = false;
        Application::finalize();
        database.reset();
        host.reset();
    }

    void pending(int company, const QString& date, int chave, const QString& especie,
                 const QString& documento, const QString& descricao) {
        ASSERT_TRUE(host->execNative(
            QStringLiteral(
                "INSERT INTO \"NORVA_FIS.INCONSISTENCIA_PENDENTE\" VALUES (%1, '%2', %3, "
                "'%4', '%5', '%6')")
                .arg(company)
                .arg(date)
                .arg(chave)
                .arg(especie, documento, descricao)));
    }
    int count(const char* table) const {
        return host
            ->scalarNative(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table)))
            .toInt();
    }
    // The online accounting's error as the server raises it (a trigger's RAISE), through the
    // module's alias.
    void accountingError(const QString& text) {
        ASSERT_TRUE(host->execNative(
            QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS CONTABIL_TESTE (X NUMBER)")));
        ASSERT_TRUE(
            host->execNative(QStringLiteral("DROP TRIGGER IF EXISTS CONTABIL_TESTE_FALHA")));
        ASSERT_TRUE(host->execNative(
            QStringLiteral("CREATE TEMP TRIGGER CONTABIL_TESTE_FALHA BEFORE INSERT ON "
                           "CONTABIL_TESTE BEGIN SELECT RAISE(ABORT, '%1'); END")
                .arg(text)));
        norva::platform::db::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({QStringLiteral("INSERT INTO CONTABIL_TESTE (X) VALUES (1)")});
        q.execSql();
        ADD_FAILURE() << "the server raised nothing";
    }
    // The error of a statement that the server answers with the accounting's error.
    norva::platform::db::SqlError caughtAccountingError(const QString& text) {
        try {
            accountingError(text);
        } catch (const norva::platform::db::SqlError& e) {
            return e;
        }
        return norva::platform::db::SqlError(QString());
    }
    // Presses Enter in the dialog's memo, as a user would.
    static void pressEnter(QWidget* dialog) {
        auto* erro = static_cast<TF_Erro*>(dialog);
        erro->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(erro));
        erro->Memo1->setFocus();
        QTest::keyClick(erro->Memo1, Qt::Key_Return);
    }

    norva::testsupport::ModalWatchdog watchdog;
    std::unique_ptr<HostFixture> host;
    std::unique_ptr<norva::platform::db::Database> database;
    TF_Erro* F_Erro = nullptr;
};

TEST_F(ErrorDialogTest, HasItsComponentsAndLooks) {
    EXPECT_EQ(F_Erro->Memo1, nullptr) << "controls are built on first use, not at load";
    F_Erro->ensureControls();
    EXPECT_EQ(F_Erro->objectName(), QStringLiteral("F_Erro"));
    EXPECT_EQ(F_Erro->windowTitle(), QStringLiteral("Mensagem"));
    EXPECT_EQ(F_Erro->size(), QSize(479, 208));
    EXPECT_TRUE(F_Erro->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(F_Erro->SpeedButton1->text(), QStringLiteral("&OK"));
    EXPECT_EQ(F_Erro->SpeedButton1->size(), QSize(100, 25));
    EXPECT_EQ(F_Erro->Image2->size(), QSize(53, 57));
    EXPECT_EQ(F_Erro->Memo1->size(), QSize(305, 90));
    EXPECT_TRUE(F_Erro->Memo1->isReadOnly());
    EXPECT_EQ(F_Erro->Copiarinformaestcnicas1->text(),
              QStringLiteral("Copiar informações técnicas"));
    EXPECT_EQ(F_Erro->Fechar1->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(F_Erro->Fechar1->shortcut(), QKeySequence(Qt::Key_Return));
}

TEST_F(ErrorDialogTest, ShowsTheHostsMessageKeepsTheRawTextAndEnterCloses) {
    const QString raw =
        QStringLiteral("ORA-00001: UNIQUE constraint failed: NORVA_MAT.LOCAL_ENTREGA.CODIGO");
    QString shown;
    norva::testsupport::WhenModal read(
        [&](QWidget* w) {
            shown = F_Erro->Memo1->toPlainText();
            // Controls built on first use are shown with the dialog.
            EXPECT_TRUE(F_Erro->Memo1->isVisible());
            EXPECT_TRUE(F_Erro->SpeedButton1->isVisible());
            EXPECT_FALSE(F_Erro->Image1->pixmap().isNull());
            screenshot(w, QStringLiteral("error-dialog"));
            pressEnter(w);
        },
        QStringLiteral("F_Erro"));
    F_Erro->Translate(nullptr, std::runtime_error(raw.toStdString()));
    EXPECT_TRUE(read.ran());
    EXPECT_EQ(shown, QStringLiteral("Registro já cadastrado."));
    EXPECT_EQ(F_Erro->sMensagemTecnica, raw);
    EXPECT_FALSE(F_Erro->isVisible());
}

TEST_F(ErrorDialogTest, MarkerInLowerCaseIsAnOrdinaryErrorAndOkCloses) {
    const QString raw = QStringLiteral("erro ctb_online na contabilização");
    norva::testsupport::WhenModal ok([&](QWidget*) { F_Erro->SpeedButton1->click(); },
                                     QStringLiteral("F_Erro"));
    F_Erro->Translate(nullptr, std::runtime_error(raw.toStdString()));
    EXPECT_TRUE(ok.ran());
    EXPECT_EQ(F_Erro->Memo1->toPlainText(),
              raw); // no message matches: the host gives the text back
    EXPECT_EQ(F_Erro->modalResult(), ModalResult::Ok);
}

TEST_F(ErrorDialogTest, CopiesTheFiveEntriesWithTheUntranslatedText) {
    ASSERT_TRUE(host->execNative(QStringLiteral("INSERT INTO \"NORVA.MENSAGEM_ERRO\" VALUES (1, "
                                                "'ORA-02292', 'Registro em uso.' || char(13) "
                                                "|| char(10) || 'Exclua antes os dependentes.')")));
    const QString raw =
        QStringLiteral("ORA-02292: integrity constraint violated - child record found");
    QGuiApplication::clipboard()->setText(QStringLiteral("algo que estava lá"));
    norva::testsupport::WhenModal copy(
        [&](QWidget* w) {
            F_Erro->Copiarinformaestcnicas1->trigger();
            screenshot(w, QStringLiteral("error-dialog-two-lines"));
            pressEnter(w);
        },
        QStringLiteral("F_Erro"));
    F_Erro->Translate(nullptr, std::runtime_error(raw.toStdString()));
    EXPECT_EQ(F_Erro->Memo1->document()->blockCount(), 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("****** Mensagem Exibida ******\n"
                             "Registro em uso.\nExclua antes os dependentes.\n"
                             "\n"
                             "****** Mensagem Técnica ******\n") +
                  raw + QStringLiteral("\n"));
}

// A connection of the module's own that fails: neither the dialog nor the clipboard carries the
// password of the connection string.
TEST_F(ErrorDialogTest, AFailedConnectionShowsAndCopiesNoPassword) {
    norva::platform::db::Database own;
    own.setAliasName(QStringLiteral("Proprio"));
    own.setParams({QStringLiteral("SERVER NAME=postgres://erp:S3nh%23a%2F%3F%40%3Ax@127.0.0.1:1/"
                                  "norva?connect_timeout=5")});
    QString shown;
    norva::testsupport::WhenModal copy(
        [&](QWidget* w) {
            shown = F_Erro->Memo1->toPlainText();
            F_Erro->Copiarinformaestcnicas1->trigger();
            pressEnter(w);
        },
        QStringLiteral("F_Erro"));
    guarded(nullptr, [&] { own.open(); });
    ASSERT_TRUE(copy.ran());
    EXPECT_TRUE(shown.contains(QStringLiteral("127.0.0.1"))) << shown.toStdString();
    const QString clipboard = QGuiApplication::clipboard()->text();
    for (const QString& piece : {QStringLiteral("S3nh"), QStringLiteral("%23a")}) {
        EXPECT_FALSE(shown.contains(piece)) << shown.toStdString();
        EXPECT_FALSE(clipboard.contains(piece)) << clipboard.toStdString();
        EXPECT_FALSE(F_Erro->sMensagemTecnica.contains(piece));
    }
}

TEST_F(ErrorDialogTest, WithTheConnectionGoneShowsTheRawTextAndRaisesNothing) {
    host.reset(); // the host closes its connection under the module
    norva::testsupport::ScriptedMessages noOtherBox;
    const QString raw = QStringLiteral("ORA-03113: end-of-file on communication channel");
    QString shown;
    norva::testsupport::WhenModal read(
        [&](QWidget* w) {
            shown = F_Erro->Memo1->toPlainText();
            pressEnter(w);
        },
        QStringLiteral("F_Erro"));
    guarded(nullptr, [&] { throw norva::platform::db::SqlError(raw); });
    EXPECT_TRUE(read.ran());
    EXPECT_EQ(shown, raw);
    EXPECT_EQ(F_Erro->sMensagemTecnica, raw);
}

TEST_F(ErrorDialogTest, AccountingErrorListsTheInconsistenciesAndEmptiesTheTable) {
    pending(1, QStringLiteral("2024-03-05"), 1200, QStringLiteral("NFE"), QStringLiteral("000123"),
            QStringLiteral("Conta contábil não informada para o CFOP 5102"));
    pending(1, QStringLiteral("2024-03-04"), 1201, QStringLiteral("CTE"), QStringLiteral("000045"),
            QString(QStringLiteral("Histórico padrão inexistente. ")).repeated(20));
    pending(2, QStringLiteral("2024-03-05"), 88, QStringLiteral("NFS"), QStringLiteral("9"),
            QStringLiteral("Centro de custo bloqueado"));
    F_Erro->sMensagemTecnica = QStringLiteral("anterior");
    QPointer<TF_ProcessarContabilizacaoInconsistencia> seen;
    QStringList headers;
    QStringList firstRow;
    QString longText;
    QString footer;
    norva::testsupport::WhenModal look(
        [&](QWidget* w) {
            seen = qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w);
            ASSERT_TRUE(seen);
            QAbstractItemModel* model = seen->cxGrid1->model();
            for (int c = 0; c < model->columnCount(); ++c) {
                headers << model->headerData(c, Qt::Horizontal).toString();
                firstRow << model->index(0, c).data().toString();
            }
            EXPECT_EQ(model->rowCount(), 3);
            longText = model->index(1, 5).data().toString();
            footer = seen->FooterTotal->text();
            screenshot(w, QStringLiteral("inconsistency-list"));
            seen->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(seen));
            QTest::keyClick(seen->cxGrid1, Qt::Key_Escape);
        },
        QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    guarded(nullptr, [this] {
        accountingError(
            QStringLiteral("ORA-20100: CTB_ONLINE - lançamento contábil inconsistente"));
    });
    ASSERT_TRUE(look.ran());
    EXPECT_EQ(headers,
              QStringList({"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"}));
    EXPECT_EQ(
        firstRow,
        QStringList(
            {"1", "04/03/2024", "1201", "CTE", "000045",
             QString(QStringLiteral("Histórico padrão inexistente. ")).repeated(20).left(250)}));
    EXPECT_EQ(longText, QStringLiteral("Conta contábil não informada para o CFOP 5102"));
    EXPECT_EQ(footer, QStringLiteral("Total:3"));
    EXPECT_EQ(count("NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_EQ(count("NORVA_FIS.INCONSISTENCIA_PENDENTE"), 0);
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("anterior"));
    EXPECT_FALSE(F_Erro->isVisible());
    EXPECT_FALSE(seen.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(seen.isNull());
}

TEST_F(ErrorDialogTest, AccountingErrorWithoutInconsistenciesShowsNothing) {
    norva::testsupport::ScriptedMessages noBox;
    norva::testsupport::WhenModal unexpected([&](QWidget* w) { w->hide(); });
    F_Erro->Translate(nullptr, caughtAccountingError(QStringLiteral("CTB_ONLINE")));
    QTest::qWait(30);
    EXPECT_FALSE(unexpected.ran());
    EXPECT_EQ(count("NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
}

TEST_F(ErrorDialogTest, FailureOpeningTheListStillDisposesOfItAndClearsTheTable) {
    sqlite3* db = norva::erp_standin::HostSchema::handleOf(host->db->connection());
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(sqlite3_create_function_v2(db, "ORA_SUBSTR", 3, SQLITE_UTF8, nullptr, failingSubstr,
                                         nullptr, nullptr, nullptr),
              SQLITE_OK);
    pending(1, QStringLiteral("2024-03-05"), 1, QStringLiteral("NFE"), QStringLiteral("1"),
            QStringLiteral("x"));
    g_failSubstr = true;
    norva::testsupport::ScriptedMessages messages;
    messages.expectContaining(MessageType::Error, QStringLiteral("falha simulada"));
    guarded(nullptr, [this] { accountingError(QStringLiteral("CTB_ONLINE")); });
    EXPECT_EQ(count("NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_EQ(count("NORVA_FIS.INCONSISTENCIA_PENDENTE"), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(w), nullptr);
}

// The marker counts only in an error the server raised: our own messages repeat what the user
// typed, and a text or a plain exception carrying it is an ordinary error that empties nothing.
TEST_F(ErrorDialogTest, MarkerOutsideAServerErrorIsAnOrdinaryError) {
    ASSERT_TRUE(host->execNative(QStringLiteral(
        "INSERT INTO \"NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO\" (CODIGO_EMPRESA, CHAVE) "
        "VALUES (1, 7)")));
    QString typed;
    try {
        norva::platform::db::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({QStringLiteral("select 'CTB_ONLINE' valor from dual")});
        q.open();
        q.fieldByName(QStringLiteral("valor")).asFloat();
    } catch (const norva::platform::db::SqlError& e) {
        ASSERT_FALSE(e.raisedByServer());
        ASSERT_TRUE(e.message().contains(QStringLiteral("CTB_ONLINE")));
        const std::exception_ptr errors[] = {
            std::current_exception(),
            std::make_exception_ptr(std::runtime_error("ORA-20100: CTB_ONLINE digitado"))};
        for (const std::exception_ptr& error : errors) {
            int shown = 0;
            norva::testsupport::WhenModal dialog(
                [&](QWidget* w) {
                    ++shown;
                    pressEnter(w);
                },
                QStringLiteral("F_Erro"));
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& x) {
                F_Erro->Translate(nullptr, x);
            }
            EXPECT_EQ(shown, 1);
            EXPECT_TRUE(F_Erro->sMensagemTecnica.contains(QStringLiteral("CTB_ONLINE")));
            EXPECT_EQ(count("NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"), 1);
        }
        typed = e.message();
    }
    EXPECT_FALSE(typed.isEmpty());
}

TEST_F(ErrorDialogTest, ListHeaderCarriesTheCompanyAndTheServerDay) {
    const QDateTime target(QDate(2024, 3, 5), QTime(10, 30));
    norva::erp_standin::SqliteHostFunctions::setClockOffsetSeconds(
        QDateTime::currentDateTime().secsTo(target));
    ASSERT_TRUE(host->execNative(QStringLiteral("UPDATE \"NORVA_FIS.EMPRESA\" SET RAZAO_SOCIAL = "
                                                "'Transportes Andrade' WHERE CODIGO_EMPRESA = 1")));
    auto* list = createForm<TF_ProcessarContabilizacaoInconsistencia>();
    EXPECT_EQ(list->sPeriodoContabil, QStringLiteral("05/03/2024 a 05/03/2024"));
    EXPECT_EQ(list->sEmpresaContabil, QStringLiteral("TRANSPORTES ANDRADE"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(list->B_Imprime->text(), QStringLiteral("&Imprime"));
    EXPECT_EQ(list->B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
    EXPECT_NE(list->B_Sair, nullptr);
    destroyForm(list);

    host->db->setCompany(0);
    list = createForm<TF_ProcessarContabilizacaoInconsistencia>();
    EXPECT_EQ(list->sEmpresaContabil, QStringLiteral("<Todas>"));
    destroyForm(list);
}

// A screen whose buttons fail, the way a save check or a database error ends an operation.
class FailingScreen : public norva::framework::TF_Single_Form5 {
public:
    FailingScreen() {
        Grava = new SpeedButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"), ToolBar1);
        ToolBar1->addControl(Grava);
        Desiste =
            new SpeedButton(QStringLiteral("B_Desiste"), QStringLiteral("&Desiste"), ToolBar1);
        ToolBar1->addControl(Desiste);
        norva::platform::ui::connect(Grava, &QToolButton::clicked, this, [] {
            throw norva::platform::db::SqlError(
                QStringLiteral("NOT NULL constraint failed: NORVA_MAT.LOCAL_ENTREGA.CIDADE"));
        });
        norva::platform::ui::connect(Desiste, &QToolButton::clicked, this, [] { silentAbort(); });
    }
    SpeedButton* Grava;
    SpeedButton* Desiste;
};

TEST_F(ErrorDialogTest, ErrorInAScreenHandlerReachesTheDialogAndASilentAbortShowsNothing) {
    auto* screen = createForm<FailingScreen>();
    Application::instance()->own(screen);
    screen->show();
    {
        norva::testsupport::ScriptedMessages noBox;
        norva::testsupport::WhenModal none([](QWidget* w) { w->hide(); });
        screen->Desiste->click();
        QTest::qWait(30);
        EXPECT_FALSE(none.ran());
    }
    QString shown;
    norva::testsupport::WhenModal read(
        [&](QWidget* w) {
            shown = F_Erro->Memo1->toPlainText();
            pressEnter(w);
        },
        QStringLiteral("F_Erro"));
    screen->Grava->click();
    EXPECT_EQ(shown, QStringLiteral("Há um campo obrigatório sem valor."));
    EXPECT_TRUE(screen->isVisible());
}

} // namespace
