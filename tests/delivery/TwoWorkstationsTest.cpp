#include "tests/support/DeliveryScreens.h"

#include "platform/ui/MessageResponder.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

using norva::erp_standin::HostDatabase;
using norva::erp_standin::ModuleLoader;

// Two workstations on one database: this process is the first; the second is this same test
// program started again as a separate process (the test SecondWorkstation below), with its own
// host connection and its own copy of the module, on the same database.
namespace {

using norva::platform::ui::MessageResult;

const QString kModule = QStringLiteral(NORVA_MODULE_PATH);
const char* kFileVariable = "NORVA_SECOND_WORKSTATION_DB";

// Runs the second workstation to its end; its output on failure.
QString runSecondWorkstation(const QString& file) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFileVariable), file);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=SecondWorkstation.*")});
    if (!p.waitForFinished(120000))
        return QStringLiteral("the second workstation did not finish");
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (p.exitCode() != 0 || !out.contains(QLatin1String("[  PASSED  ] 1 test")))
        return out;
    return QString();
}

// Says Yes to every question; the first time, only after `first` ran.
class AnswersYes : public norva::platform::ui::MessageResponder {
public:
    explicit AnswersYes(std::function<void()> first)
        : m_first(std::move(first)) {
        norva::platform::ui::Messages::setResponder(this);
    }
    ~AnswersYes() override { norva::platform::ui::Messages::setResponder(nullptr); }
    MessageResult message(const norva::platform::ui::MessageRequest& r) override {
        asked << r.text;
        if (asked.size() == 1 && m_first)
            m_first();
        return MessageResult::Yes;
    }
    std::optional<QString> input(const norva::platform::ui::InputRequest&) override {
        return std::nullopt;
    }
    QStringList asked;

private:
    std::function<void()> m_first;
};

QString pergunta(const QString& outro) {
    return QStringLiteral("Local ") + outro + QStringLiteral(", é o Default.") + QChar(13) +
           QStringLiteral("Deseja alterar ?");
}

void novoDefault(QWidget* d, const QString& local, const QString& cidade, const QString& cep) {
    DeliveryScreens::type(d, "DBEdit1", local);
    DeliveryScreens::type(d, "DBEdit5", cidade);
    DeliveryScreens::type(d, "DBEdit4", cep);
    DeliveryScreens::child<QCheckBox>(d, "DBCheckBox1")->click();
}

bool listShows(norva::platform::db::Query* q, const QString& local) {
    for (int row = 0; q->moveTo(row); ++row)
        if (q->fieldByName(QStringLiteral("DESCRICAO_LOCAL")).asString() == local)
            return true;
    return false;
}

using TwoWorkstations = DeliveryScreens;
NORVA_ON_EVERY_ENGINE(TwoWorkstations);

// On SQLite a save holds the file's write lock from its start.
using TwoWorkstationsOnSqlite = DeliveryScreens;
INSTANTIATE_TEST_SUITE_P(SqliteOnly, TwoWorkstationsOnSqlite,
                         ::testing::Values(norva::testsupport::TestEngine::SQLite),
                         norva::testsupport::engineName);

// The first user marks a new location as the default and leaves the question about Matriz open;
// meanwhile a second workstation adds and saves a location. Nothing of the first save has
// touched the database yet (the question comes before its transaction), so the second one goes
// through at once instead of waiting for the answer and failing; the first one's save then goes
// through too, taking the default from Matriz.
TEST_P(TwoWorkstationsOnSqlite, AnOpenQuestionHoldsNoLockOnTheDatabase) {
    const QString file = host->db->location();
    QString second = QStringLiteral("<não rodou>");
    AnswersYes answers([&] {
        second = runSecondWorkstation(file);
        EXPECT_EQ(defaults(), QStringLiteral("Matriz São Paulo - Expedição"));
        EXPECT_EQ(count(QStringLiteral("DESCRICAO_LOCAL = 'Filial Recife'")), 1);
    });
    detail("B_Novo", [&](QWidget* d) {
        novoDefault(d, QStringLiteral("Filial Porto Alegre"), QStringLiteral("4314902"),
                    QStringLiteral("90810150"));
        click(d, "B_Grava");
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(second, QString()); // the second workstation's save went through
    EXPECT_EQ(answers.asked, QStringList{pergunta(QStringLiteral("Matriz São Paulo - Expedição"))});
    EXPECT_EQ(defaults(), QStringLiteral("Filial Porto Alegre"));
    EXPECT_EQ(count(QStringLiteral("DESCRICAO_LOCAL = 'Filial Recife'")), 1);
    EXPECT_TRUE(listShows(query, QStringLiteral("Filial Recife")));
}

// Another workstation really holding the database (in the middle of its own save): the user is
// told exactly that, on a new row as on a save, never something false such as a missing
// sequence; the screen keeps what was typed, and the same save goes through once the other
// workstation is done.
TEST_P(TwoWorkstationsOnSqlite, ABusyDatabaseSaysSoAndTheSameSaveWorksAfterwards) {
    const QString busy =
        QStringLiteral("O banco de dados está ocupado por outra estação. Tente novamente.");
    // Not the whole busy timeout of a workstation: the test waits it out at every step.
    ASSERT_TRUE(host->execNative(QStringLiteral("PRAGMA busy_timeout = 200")));
    const QString other = QStringLiteral("segunda-estacao");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), other);
        db.setDatabaseName(host->db->location());
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE")));
        EXPECT_EQ(errorDialogText([&] { click(list, "B_Novo"); }), busy);
        EXPECT_FALSE(visibleTopLevel(QStringLiteral("F_Local_Entrega_Detalhe")));
        detail("B_Altera", [&](QWidget* d) {
            type(d, "DBEdit3", QStringLiteral("Bairro Novo"));
            EXPECT_EQ(errorDialogText([&] { click(d, "B_Grava"); }), busy);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(child<QLineEdit>(d, "DBEdit3")->text(), QStringLiteral("Bairro Novo"));
            ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("ROLLBACK")));
            click(d, "B_Grava");
            EXPECT_FALSE(d->isVisible());
        });
        db.close();
    }
    QSqlDatabase::removeDatabase(other);
    EXPECT_EQ(count(QStringLiteral("BAIRRO = 'Bairro Novo'")), 1);
}

// Where the engine lets both saves reach the table (a server engine, where the second one's check
// ran before the first committed), the host's unique index refuses the second default, and the
// host's error package names it in Portuguese: the text the error dialog then shows.
TEST_P(TwoWorkstations, TheHostRefusesASecondDefaultInPortuguese) {
    QString refused;
    try {
        host->db->exec(QStringLiteral(
            "INSERT INTO NORVA_MAT.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL, "
            "LOCAL_DEFAULT) VALUES (900, 'Segundo default', 1)"));
        FAIL() << "a second default was written";
    } catch (const std::exception& e) {
        refused = QString::fromUtf8(e.what());
    }
    norva::platform::db::Query message;
    message.setDatabaseName(host->db->alias());
    message.setSql({QStringLiteral("select norva.pkg_erro.mensagem_erro(:1) mensagem from dual")});
    message.param(0).setAsString(refused);
    message.open();
    EXPECT_EQ(message.field(0).asString(),
              QStringLiteral("Já existe outro local de entrega marcado como Default."));
    EXPECT_EQ(defaults(), QStringLiteral("Matriz São Paulo - Expedição"));
}

// The second workstation (run only by the test above): adds a location that is not the default.
TEST(SecondWorkstation, SavesALocationOrFindsOne) {
    const QString file = qEnvironmentVariable(kFileVariable);
    if (file.isEmpty())
        GTEST_SKIP() << "started by TwoWorkstations";
    HostDatabase db(file);
    db.prepare(QString());
    db.setUserRights(QStringLiteral("TESTE"), false, false, false);
    db.setSessionUser(QStringLiteral("TESTE"));
    ModuleLoader loader(kModule);
    loader.load();
    db.writeSessionRows(1, 1);
    loader.dbSync(db.handle());
    loader.openScreen(false);
    QWidget* list = DeliveryScreens::visibleTopLevel(QStringLiteral("F_Local_Entrega"));
    ASSERT_NE(list, nullptr);
    auto* query = list->findChild<norva::platform::db::Query*>(QStringLiteral("Q_Local_Entrega"));
    ASSERT_NE(query, nullptr);
    norva::testsupport::WhenModal save(
        [&](QWidget* d) {
            DeliveryScreens::type(d, "DBEdit1", QStringLiteral("Filial Recife"));
            DeliveryScreens::type(d, "DBEdit5", QStringLiteral("2611606"));
            DeliveryScreens::type(d, "DBEdit4", QStringLiteral("50030040"));
            DeliveryScreens::click(d, "B_Grava");
        },
        QStringLiteral("F_Local_Entrega_Detalhe"));
    DeliveryScreens::click(list, "B_Novo");
    EXPECT_TRUE(save.ran());
    EXPECT_FALSE(DeliveryScreens::visibleTopLevel(QStringLiteral("F_Local_Entrega_Detalhe")));
    loader.unload();
}

} // namespace
