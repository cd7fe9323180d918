#include "tests/delivery/DeliveryScreens.h"

#include "platform/ui/MessageResponder.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QProcess>

// Two workstations on one database: this process is the first; the second is this same test
// program started again as a separate process (the test SecondWorkstation below), with its own
// host connection and its own copy of the module, on the same database.
namespace {

using norva::platform::ui::MessageResult;

const QString kModule = QStringLiteral(NORVA_MODULE_PATH);
const char* kFileVariable = "NORVA_SECOND_WORKSTATION_DB";
const char* kExpectVariable = "NORVA_SECOND_WORKSTATION_EXPECT";

// Runs the second workstation to its end; its output on failure.
QString runSecondWorkstation(const QString& file, const QString& expect = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFileVariable), file);
    if (!expect.isEmpty())
        env.insert(QString::fromLatin1(kExpectVariable), expect);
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

// Both users mark a new location as the default at the same time. On SQLite a save holds the
// database's write lock from its start, so the first workstation, answering Yes about Matriz
// inside its save, keeps the second one waiting: the second's save is refused (the database is
// busy) and nothing of it is written, while the first one's goes through. Exactly one default at
// every step; the second sees the first's location once its list is read again. (On a server
// engine the saves do not wait for each other; the unique index decides, below and in the
// database layer's concurrency test.)
TEST_P(TwoWorkstationsOnSqlite, SimultaneousDefaultsTheFirstSaveHoldsTheFileLock) {
    const QString file = host->db->location();
    QString second = QStringLiteral("<não rodou>");
    AnswersYes answers([&] {
        second = runSecondWorkstation(file);
        EXPECT_EQ(defaults(), QStringLiteral("Matriz São Paulo - Expedição"));
    });
    detail("B_Novo", [&](QWidget* d) {
        novoDefault(d, QStringLiteral("Filial Porto Alegre"), QStringLiteral("4314902"),
                    QStringLiteral("90810150"));
        click(d, "B_Grava");
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_NE(second, QString()); // the second workstation's save did not go through
    EXPECT_EQ(answers.asked, QStringList{pergunta(QStringLiteral("Matriz São Paulo - Expedição"))});
    EXPECT_EQ(defaults(), QStringLiteral("Filial Porto Alegre"));
    EXPECT_FALSE(listShows(query, QStringLiteral("Filial Recife")));
    EXPECT_EQ(runSecondWorkstation(file, QStringLiteral("Filial Porto Alegre")), QString());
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

// The second workstation (run only by the test above).
TEST(SecondWorkstation, SavesADefaultOrFindsALocation) {
    const QString file = qEnvironmentVariable(kFileVariable);
    if (file.isEmpty())
        GTEST_SKIP() << "started by TwoWorkstations";
    HostDatabase db(file);
    db.prepare(QString());
    ModuleLoader loader(kModule);
    loader.load();
    db.writeSessionRows(1, 1);
    loader.dbSync(db.handle());
    loader.openScreen(false);
    QWidget* list = DeliveryScreens::visibleTopLevel(QStringLiteral("F_Local_Entrega"));
    ASSERT_NE(list, nullptr);
    auto* query = list->findChild<norva::platform::db::Query*>(QStringLiteral("Q_Local_Entrega"));
    const QString expect = qEnvironmentVariable(kExpectVariable);
    if (!expect.isEmpty()) {
        EXPECT_TRUE(listShows(query, expect));
    } else {
        AnswersYes answers({});
        norva::testsupport::WhenModal save(
            [&](QWidget* d) {
                novoDefault(d, QStringLiteral("Filial Recife"), QStringLiteral("2611606"),
                            QStringLiteral("50030040"));
                DeliveryScreens::click(d, "B_Grava");
            },
            QStringLiteral("F_Local_Entrega_Detalhe"));
        DeliveryScreens::click(list, "B_Novo");
        EXPECT_TRUE(save.ran());
        EXPECT_EQ(answers.asked,
                  QStringList{pergunta(QStringLiteral("Matriz São Paulo - Expedição"))});
        EXPECT_FALSE(DeliveryScreens::visibleTopLevel(QStringLiteral("F_Local_Entrega_Detalhe")));
    }
    loader.unload();
}

} // namespace
