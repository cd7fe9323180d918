/*
 * Follows changes of delivery locations from the place they are made to the history that records
 * them. Tests change locations through the screens, through a second host session or by plain SQL,
 * then read NORVA_HIST.LOCAL_ENTREGA directly or open the history screen and collect its lines.
 * The screens are modal, so whatever answers or closes them is set up before the click that opens
 * them. The fixture's session user and workstation are what the recorded rows are compared with.
 * The last tests cover refused changes to the history, its retention and its printed listing.
 */
#include "tests/support/DeliveryScreens.h"
#include "tests/support/ScriptedMessages.h"

#include "tests/support/PdfText.h"

#include "platform/dataset/Query.h"
#include "platform/report/PdfFileSaver.h"

#include <QAction>
#include <QCheckBox>
#include <QPrintPreviewDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

using norva::erp_standin::HostDatabase;

// The change history of delivery locations: kept by the database for every client, shown from
// the detail screen and, for deleted locations, from the list.
namespace {

using norva::platform::ui::MessageButtons;
using norva::platform::ui::MessageResult;
using norva::platform::ui::MessageType;

// A seeded location that starts as the default one. The tests find it by this exact description.
const QString kMatriz = QStringLiteral("Matriz São Paulo - Expedição");

// Adds to the delivery screens a named session user and workstation, plus readers for the history
// both as the database holds it and as the screen shows it.
class Historico : public DeliveryScreens {
protected:
    // Shared by the tests of this process, so that each picture gets a number of its own; the
    // process id in the file name separates parallel runs.
    static inline int s_foto = 0;

    void SetUp() override {
        DeliveryScreens::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The host keeps the session's user in capitals, as Oracle names users, and looks the
        // rights up under that name: rights given to "ana" would leave her none, and the detail
        // screen of a change would open read-only.
        host->db->setUserRights(QStringLiteral("ANA"), false, false, false);
        host->db->setSessionUser(QStringLiteral("ana"));
        host->db->setWorkstation(QStringLiteral("CAIXA-01"));
    }

    // Looks the key up by description, which therefore has to be unique among the locations a test
    // uses. Tests check for a result above 0 where the location might not be there.
    int chave(const QString& local) const {
        return scalar(QStringLiteral("SELECT SEQUENCIAL_LOCAL_ENTREGA FROM NORVA_MAT.LOCAL_ENTREGA "
                                     "WHERE DESCRICAO_LOCAL = :1"),
                      {local})
            .toInt();
    }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const {
        return host->scalar(sql, params);
    }
    // The history of one location, oldest first: "operation column old>new" per row.
    QString historico(int sequencial, const QString& extra = QString()) const {
        // In the result "|" separates rows and ":" separates columns, and an absent value is left
        // empty: "I:CEP::80010-010" is an insert without an old value. The text in extra follows
        // the last column directly, so it has to begin with its own comma.
        return host->rows(QStringLiteral("SELECT OPERACAO, COLUNA, VALOR_ANTERIOR, VALOR_NOVO%1 "
                                         "FROM NORVA_HIST.LOCAL_ENTREGA "
                                         "WHERE SEQUENCIAL_LOCAL_ENTREGA = %2 "
                                         "ORDER BY EVENTO, ID_HISTORICO")
                              .arg(extra)
                              .arg(sequencial));
    }
    // Counts the rows of all locations. Tests compare the count before and after an action, so
    // seeded history does not matter.
    int linhas() const {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_HIST.LOCAL_ENTREGA")).toInt();
    }
    // Leaves the list's query on the row it finds, which is the row the list's buttons then act
    // on. When nothing matches, the query has been moved all the same.
    bool selecionaLocal(const QString& local) {
        for (int row = 0; query->moveTo(row); ++row)
            if (query->fieldByName(QStringLiteral("DESCRICAO_LOCAL")).asString() == local)
                return true;
        return false;
    }
    // The lines the history screen shows, opened from `open` (which clicks what opens it).
    static QStringList linhasDaTela(const std::function<void()>& open, QString* titulo = nullptr) {
        // The open call returns only after the modal history screen has closed. The callback is
        // therefore registered first; it reads the lines while the screen is up and then closes
        // it.
        QStringList shown;
        norva::testsupport::WhenModal when(
            [&](QWidget* h) {
                auto* q = h->findChild<norva::platform::db::Query*>(QStringLiteral("Q_Historico"));
                EXPECT_NE(q, nullptr);
                // With a closed query the list stays empty, and the caller's checks on the lines
                // report it.
                if (q && q->active())
                    for (int row = 0; q->moveTo(row); ++row)
                        shown << q->fieldByName(QStringLiteral("OPERACAO")).asString() +
                                     QLatin1Char('|') +
                                     q->fieldByName(QStringLiteral("ALTERACAO")).asString();
                if (titulo)
                    *titulo = h->windowTitle();
                // NORVA_SCREENSHOTS=<dir> keeps a picture of the screen, to look at.
                const QString dir = qEnvironmentVariable("NORVA_SCREENSHOTS");
                if (!dir.isEmpty())
                    h->grab().save(QStringLiteral("%1/historico_%2_")
                                       .arg(dir)
                                       .arg(QCoreApplication::applicationPid()) +
                                   QString::number(++s_foto) + QStringLiteral(".png"));
                // Without this click the modal screen would stay open and the open call below
                // would not return.
                click(h, "B_Sair");
            },
            QStringLiteral("F_Local_Entrega_Historico"));
        open();
        // Tells a history that showed no lines from a screen that never appeared; both would
        // return an empty list.
        EXPECT_TRUE(when.ran()) << "the history did not open";
        return shown;
    }
    // The history as the detail screen of `local` shows it.
    QStringList linhasDoDetalhe(const QString& local) {
        // Two modal screens are nested here: the history closes inside linhasDaTela(), and only
        // then is the detail screen closed.
        QStringList shown;
        EXPECT_TRUE(selecionaLocal(local));
        detail("B_Altera", [&](QWidget* d) {
            shown = linhasDaTela([&] { click(d, "B_Historico"); });
            click(d, "B_Sair");
        });
        return shown;
    }
};
NORVA_ON_EVERY_ENGINE(Historico);

// Through the screens: a new default (the old default's change recorded too), a change of two
// columns, a delete; each with who, where and which login, and only the columns that changed.
TEST_P(Historico, ScreensLeaveInsertChangeDefaultMoveAndDelete) {
    const int matriz = chave(kMatriz);
    // Taken before the screens are used, so the rows written by the save can be counted exactly.
    const int antes = linhas();
    {
        norva::testsupport::ScriptedMessages m;
        // Another location is the default already, so making the new one the default raises this
        // question. The answer has to be waiting before the detail screen opens, because the
        // clicks run inside it.
        m.expect(MessageType::Confirmation,
                 QStringLiteral("Local ") + kMatriz + QStringLiteral(", é o Default.") + QChar(13) +
                     QStringLiteral("Deseja alterar ?"),
                 MessageResult::Yes, MessageButtons::YesNo);
        detail("B_Novo", [&](QWidget* d) {
            type(d, "DBEdit1", QStringLiteral("Loja Curitiba Centro"));
            type(d, "DBEdit5", QStringLiteral("4106902"));
            type(d, "DBEdit4", QStringLiteral("80010010"));
            child<QCheckBox>(d, "DBCheckBox1")->click();
            click(d, "B_Grava");
        });
    }
    const int loja = chave(QStringLiteral("Loja Curitiba Centro"));
    ASSERT_GT(loja, 0);
    // Only the filled columns leave a row, each with an empty old value. The postal code typed as
    // 80010010 is recorded in its stored form, 80010-010.
    EXPECT_EQ(historico(loja),
              QStringLiteral("I:SEQUENCIAL_LOCAL_ENTREGA::%1|I:DESCRICAO_LOCAL::Loja Curitiba "
                             "Centro|I:CEP::80010-010|I:CODIGO_CIDADE::4106902|I:LOCAL_DEFAULT::1")
                  .arg(loja));
    // The location that lost the default gets a row under its own key, with the flag going from 1
    // to 0. Earlier rows may precede it, hence the comparison of the end only.
    EXPECT_TRUE(historico(matriz).endsWith(QStringLiteral("|A:LOCAL_DEFAULT:1:0")))
        << qPrintable(historico(matriz));
    // Both rows of the one save name the session's user and workstation and the login.
    EXPECT_EQ(host->rows(QStringLiteral("SELECT DISTINCT USUARIO, ESTACAO FROM "
                                        "NORVA_HIST.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA "
                                        "IN (%1, %2) AND USUARIO IS NOT NULL")
                             .arg(matriz)
                             .arg(loja)),
              QStringLiteral("ANA:CAIXA-01"));
    // Five rows for the new location's filled columns and one for the old default's flag make six.
    EXPECT_EQ(linhas(), antes + 6);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT MAX(LOGIN_BANCO) FROM NORVA_HIST.LOCAL_ENTREGA"))
                     .toString()
                     .isEmpty());

    // The list has to be put on the row again before each action, and finding it also shows that
    // the list has taken up the saved location.
    ASSERT_TRUE(selecionaLocal(QStringLiteral("Loja Curitiba Centro")));
    detail("B_Altera", [&](QWidget* d) {
        type(d, "DBEdit2", QStringLiteral("Rua XV de Novembro, 10"));
        type(d, "DBEdit3", QStringLiteral("Centro"));
        click(d, "B_Grava");
    });
    // Two columns changed in one save give two rows, with the old value empty because neither
    // field had been filled before.
    EXPECT_TRUE(historico(loja).endsWith(
        QStringLiteral("|A:ENDERECO::Rua XV de Novembro, 10|A:BAIRRO::Centro")))
        << qPrintable(historico(loja));

    // Saved again without a change: nothing to record.
    const int depois = linhas();
    ASSERT_TRUE(selecionaLocal(QStringLiteral("Loja Curitiba Centro")));
    detail("B_Altera", [&](QWidget* d) { click(d, "B_Grava"); });
    // The count covers the whole table, so a row written for another location would be noticed as
    // well.
    EXPECT_EQ(linhas(), depois);

    ASSERT_TRUE(selecionaLocal(QStringLiteral("Loja Curitiba Centro")));
    {
        norva::testsupport::ScriptedMessages m;
        m.expect(MessageType::Confirmation, QStringLiteral("Deseja excluir registro?"),
                 MessageResult::Yes);
        click(list, "B_Exclui");
    }
    // A delete records each filled column with its old value and an empty new one, which is why
    // every entry ends in a colon. The message was never filled and leaves no row.
    EXPECT_TRUE(historico(loja).endsWith(
        QStringLiteral("|E:SEQUENCIAL_LOCAL_ENTREGA:%1:|E:DESCRICAO_LOCAL:Loja Curitiba Centro:"
                       "|E:ENDERECO:Rua XV de Novembro, 10:|E:BAIRRO:Centro:|E:CEP:80010-010:"
                       "|E:CODIGO_CIDADE:4106902:|E:LOCAL_DEFAULT:1:")
            .arg(loja)))
        << qPrintable(historico(loja));
    // The deleted location's history is reached from the list's menu.
    const QStringList excluidos =
        linhasDaTela([&] { list->findChild<QAction*>(QStringLiteral("Excluidos1"))->trigger(); });
    // first() and last() need a list that is not empty, so the test stops here if the screen
    // showed nothing.
    ASSERT_FALSE(excluidos.isEmpty());
    // The events run newest first, but the columns inside one event keep their own order. So the
    // first line is the key from the delete, and the last is the default flag from the insert.
    EXPECT_EQ(excluidos.first(), QStringLiteral("Exclusão|Código: %1").arg(loja));
    EXPECT_EQ(excluidos.last(), QStringLiteral("Inclusão|Default: Sim"));
    EXPECT_TRUE(excluidos.contains(QStringLiteral("Alteração|Bairro: (vazio) → Centro")));
}

// Another workstation's change and a change by plain SQL from a client that is not the module
// are recorded alike, each with its own session's user, workstation and login.
TEST_P(Historico, OtherWorkstationsAndPlainSqlAreRecorded) {
    const int matriz = chave(kMatriz);
    // Address and district are read before the updates, since the screen is later expected to show
    // them to the left of the arrow.
    const QString endereco =
        scalar(QStringLiteral("SELECT ENDERECO FROM NORVA_MAT.LOCAL_ENTREGA WHERE "
                              "SEQUENCIAL_LOCAL_ENTREGA = :1"),
               {matriz})
            .toString();
    const QString bairro = scalar(QStringLiteral("SELECT BAIRRO FROM NORVA_MAT.LOCAL_ENTREGA WHERE "
                                                 "SEQUENCIAL_LOCAL_ENTREGA = :1"),
                                  {matriz})
                               .toString();
    {
        // A connection of its own to the same database, so the user and workstation set here
        // belong to this session and leave the fixture's unchanged.
        HostDatabase outra(host->server->location());
        outra.setSessionUser(QStringLiteral("bruno"));
        outra.setWorkstation(QStringLiteral("ESTOQUE-02"));
        outra.exec(QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA SET BAIRRO = :1 "
                                  "WHERE SEQUENCIAL_LOCAL_ENTREGA = :2"),
                   {QStringLiteral("Bela Vista Nova"), matriz});
    }
    {
        // Opened directly through Qt and told neither user nor workstation. The table therefore
        // goes by its native name: a single quoted name containing a dot on SQLite, schema and
        // table on the server.
        QSqlDatabase plain = host->server->openAnother(QStringLiteral("historico.plain"));
        QSqlQuery q(plain);
        EXPECT_TRUE(q.exec(QStringLiteral("UPDATE %1 SET ENDERECO = 'Avenida Paulista, 2000' "
                                          "WHERE SEQUENCIAL_LOCAL_ENTREGA = %2")
                               .arg(sqlite() ? QStringLiteral("\"NORVA_MAT.LOCAL_ENTREGA\"")
                                             : QStringLiteral("norva_mat.local_entrega"))
                               .arg(matriz)))
            << qPrintable(q.lastError().text());
        // The query is finished and both objects go out of scope before removeDatabase(), because
        // Qt wants no query or connection object left in use when a connection name is removed.
        q.finish();
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("historico.plain"));
    // Restricted to operation A, which leaves out the rows of the location's insert. Ordering by
    // event puts the other workstation's change first.
    const QString quem = host->rows(
        QStringLiteral("SELECT COLUNA, VALOR_NOVO, USUARIO, ESTACAO, LOGIN_BANCO FROM "
                       "NORVA_HIST.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA = %1 AND "
                       "OPERACAO = 'A' ORDER BY EVENTO")
            .arg(matriz));
    const QStringList eventos = quem.split(QLatin1Char('|'));
    // Each update touched one column, so there is one row for each. The check also guards the two
    // indexes used below.
    ASSERT_EQ(eventos.size(), 2) << qPrintable(quem);
    EXPECT_TRUE(eventos[0].startsWith(QStringLiteral("BAIRRO:Bela Vista Nova:BRUNO:ESTOQUE-02:")))
        << qPrintable(eventos[0]);
    // A client that names no user or workstation: its machine (SQLite) or address (server).
    const QString estacao = sqlite() ? QSysInfo::machineHostName() : QStringLiteral("127.0.0.1");
    // The two colons together are the empty user: this session named none, and the column is left
    // blank instead of being filled with a substitute.
    EXPECT_TRUE(
        eventos[1].startsWith(QStringLiteral("ENDERECO:Avenida Paulista, 2000::%1:").arg(estacao)))
        << qPrintable(eventos[1]);
    // On the server the row ends with the database login, which is the user name in the
    // connection's address. For SQLite the login is not compared here.
    if (!sqlite()) {
        EXPECT_TRUE(eventos[1].endsWith(QUrl(host->server->location()).userName()));
    }

    // Both, newest first, on the detail screen.
    const QStringList shown = linhasDoDetalhe(kMatriz);
    // Older lines may follow, so only the two newest are checked, and they have to exist before
    // they are indexed.
    ASSERT_GE(shown.size(), 2);
    // The address was changed last and so comes first, the reverse of the order in the query
    // above.
    EXPECT_EQ(shown[0],
              QStringLiteral("Alteração|Endereço: %1 → Avenida Paulista, 2000").arg(endereco))
        << qPrintable(shown.join(QLatin1Char('\n')));
    EXPECT_EQ(shown[1], QStringLiteral("Alteração|Bairro: %1 → Bela Vista Nova").arg(bairro))
        << qPrintable(shown.join(QLatin1Char('\n')));
}

// The lines are written in the session's language, the default flag as its yes or no.
TEST_P(Historico, ScreenShowsTheLinesInEachLanguage) {
    // A location that is not the default, with a message.
    const QString local = scalar(QStringLiteral("SELECT MIN(DESCRICAO_LOCAL) FROM "
                                                "NORVA_MAT.LOCAL_ENTREGA WHERE LOCAL_DEFAULT = 0"))
                              .toString();
    const int deposito = chave(local);
    ASSERT_GT(deposito, 0);
    // Gives the message a value in an event of its own, so that the later statement has something
    // to empty.
    host->db->exec(QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA SET MENSAGEM = 'Receber das 8h "
                                  "às 17h.' WHERE SEQUENCIAL_LOCAL_ENTREGA = :1"),
                   {deposito});
    // Clears the flag on all locations first, so the next statement moves the default to this one.
    // The flag here was 0 already, which makes the next change read as no to yes.
    host->db->exec(QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA SET LOCAL_DEFAULT = 0"));
    // One statement changes both columns, so both lines belong to the newest event; the message is
    // listed ahead of the default flag.
    host->db->exec(QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA SET LOCAL_DEFAULT = 1, "
                                  "MENSAGEM = NULL WHERE SEQUENCIAL_LOCAL_ENTREGA = :1"),
                   {deposito});
    // Only the title, operation, column name, empty marker and yes or no follow the language. The
    // location's description and its message are data and stay as they were typed.
    const struct {
        int language;
        QString titulo;
        QString mensagem;
        QString padrao;
    } cases[] = {
        {1, QStringLiteral("Histórico do Local de Entrega ") + local,
         QStringLiteral("Alteração|Mensagem: Receber das 8h às 17h. → (vazio)"),
         QStringLiteral("Alteração|Default: Não → Sim")},
        {2, QStringLiteral("Historial del Lugar de Entrega ") + local,
         QStringLiteral("Modificación|Mensaje: Receber das 8h às 17h. → (vacío)"),
         QStringLiteral("Modificación|Predeterminado: No → Sí")},
        {3, QStringLiteral("History of the Delivery Location ") + local,
         QStringLiteral("Change|Message: Receber das 8h às 17h. → (empty)"),
         QStringLiteral("Change|Default: No → Yes")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is written before dbSync(), which makes the module start again from the
        // session's new values.
        host->db->writeSessionRows(c.language, 1);
        loader.dbSync(host->db->handle());
        // A new connection closes the datasets of the old one.
        if (!query->active())
            query->open();
        QString titulo;
        // The reopened query does not stand on the location any more, so the row is looked up in
        // each round.
        ASSERT_TRUE(selecionaLocal(local));
        QStringList shown;
        detail("B_Altera", [&](QWidget* d) {
            shown = linhasDaTela([&] { click(d, "B_Historico"); }, &titulo);
            click(d, "B_Sair");
        });
        EXPECT_EQ(titulo, c.titulo);
        ASSERT_GE(shown.size(), 2);
        EXPECT_EQ(shown[0], c.mensagem) << qPrintable(shown.join(QLatin1Char('\n')));
        EXPECT_EQ(shown[1], c.padrao) << qPrintable(shown.join(QLatin1Char('\n')));
    }
}

// A user who may only view a location still reads its history: reading changes nothing.
TEST_P(Historico, ViewOnlyUserStillReadsTheHistory) {
    // Replaces the rights given in SetUp before the detail screen is opened.
    host->db->setUserRights(QStringLiteral("ANA"), false, true, false);
    ASSERT_TRUE(selecionaLocal(kMatriz));
    QStringList shown;
    detail("B_Altera", [&](QWidget* d) {
        // The disabled save button proves that the restricted rights are in force; without it, the
        // enabled history button would say nothing about such a user.
        EXPECT_FALSE(child<QAbstractButton>(d, "B_Grava")->isEnabled());
        EXPECT_TRUE(child<QAbstractButton>(d, "B_Historico")->isEnabled());
        // Opened through the menu action this time, where the other tests click the button.
        shown =
            linhasDaTela([&] { d->findChild<QAction*>(QStringLiteral("Historico1"))->trigger(); });
        click(d, "B_Sair");
    });
    // The history of a seeded location includes the lines of its insert, so there is something to
    // read although this test changes nothing.
    EXPECT_TRUE(shown.contains(QStringLiteral("Inclusão|Local: ") + kMatriz))
        << qPrintable(shown.join(QLatin1Char('\n')));
}

// Nobody changes or deletes history through the application's login; only the host's
// retention routine takes rows out, and only those older than the configured years.
TEST_P(Historico, ApplicationLoginCannotAlterHistory) {
    const int antes = linhas();
    // SQLite triggers fire for each row, so on an empty table the update and delete below would
    // succeed without being refused.
    ASSERT_GT(antes, 0);
    const QString tabela = sqlite() ? QStringLiteral("\"NORVA_HIST.LOCAL_ENTREGA\"")
                                    : QStringLiteral("norva_hist.local_entrega");
    if (sqlite()) {
        // Changing and deleting are refused with different codes, and lastError is read right
        // after each statement because it describes the latest failure.
        EXPECT_FALSE(host->execNative(QStringLiteral("UPDATE %1 SET USUARIO = 'X'").arg(tabela)));
        EXPECT_TRUE(host->lastError.contains(QLatin1String("ORA-20701")))
            << qPrintable(host->lastError);
        EXPECT_FALSE(host->execNative(QStringLiteral("DELETE FROM %1").arg(tabela)));
        EXPECT_TRUE(host->lastError.contains(QLatin1String("ORA-20702")))
            << qPrintable(host->lastError);
    } else {
        // An application login as a deployment has it: it may change locations, and it even
        // owns the schema of the locations, but it is not the server's superuser.
        const QString app = QStringLiteral("norva_app_%1").arg(QCoreApplication::applicationPid());
        const QString senha = QStringLiteral("t%1").arg(QDateTime::currentMSecsSinceEpoch());
        // Roles belong to the whole PostgreSQL server and not to one database, so the process id
        // in the name keeps runs on the same server apart.
        ASSERT_TRUE(
            host->execNative(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(app, senha)))
            << qPrintable(host->lastError);
        // None of the grants names the history table, although a change of a location has to add
        // rows there. The check on LOGIN_BANCO further down shows that the rows are written even
        // so.
        const QString grants =
            QStringLiteral("GRANT USAGE ON SCHEMA norva, norva_fin TO %1; "
                           "GRANT SELECT, INSERT, UPDATE, DELETE ON norva_mat.local_entrega TO %1; "
                           "ALTER SCHEMA norva_mat OWNER TO %1")
                .arg(app);
        // Runs the statements one by one, so a failure is reported for the grant that caused it.
        for (const QString& g : grants.split(QStringLiteral("; ")))
            ASSERT_TRUE(host->execNative(g)) << qPrintable(host->lastError);
        // Same server and database as the fixture's; only the login differs.
        QUrl url(host->server->location());
        url.setUserName(app);
        url.setPassword(senha);
        {
            HostDatabase aplicacao(url.toString());
            aplicacao.setSessionUser(QStringLiteral("carla"));
            // An ordinary change, which this login is allowed to make. It has to be recorded,
            // under the session user in capitals and the application's own login.
            aplicacao.exec(QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA SET BAIRRO = 'Sé' "
                                          "WHERE DESCRICAO_LOCAL = :1"),
                           {kMatriz});
            QSqlQuery q(aplicacao.connection());
            for (const QString& sql :
                 {QStringLiteral("UPDATE %1 SET usuario = 'X'"), QStringLiteral("DELETE FROM %1"),
                  QStringLiteral("TRUNCATE %1"), QStringLiteral("DROP TABLE %1"),
                  QStringLiteral("INSERT INTO %1 (evento, sequencial_local_entrega, data_hora, "
                                 "operacao, coluna) VALUES (1, 1, now(), 'A', 'CEP')"),
                  QStringLiteral("ALTER TABLE norva_mat.local_entrega DISABLE TRIGGER ALL")}) {
                // The trigger statement has no place for the table name, and arg() on a text
                // without a marker makes Qt print a warning.
                EXPECT_FALSE(q.exec(sql.contains(QLatin1String("%1")) ? sql.arg(tabela) : sql))
                    << qPrintable(sql);
                // Comparing the code and not just the failure keeps a statement that fails for
                // another reason, such as a misspelt column, from passing as a refusal.
                EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("42501"))
                    << qPrintable(sql) << qPrintable(q.lastError().text());
            }
        }
        // The login is recorded apart from the user name: the session calls itself CARLA, while
        // this column holds the role it connected with.
        EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(LOGIN_BANCO) FROM NORVA_HIST.LOCAL_ENTREGA "
                                        "WHERE USUARIO = 'CARLA'"))
                      .toString(),
                  app);
        // The order matters. The schema goes back to the fixture's login first, because DROP OWNED
        // is aimed at whatever the role still owns. That statement then removes its grants, and
        // only a role without objects or grants can be dropped.
        host->execNative(QStringLiteral("ALTER SCHEMA norva_mat OWNER TO CURRENT_USER"));
        host->execNative(QStringLiteral("DROP OWNED BY %1").arg(app));
        host->execNative(QStringLiteral("DROP ROLE %1").arg(app));
    }
    // Not an exact count: on the server the permitted change above has added a row of its own.
    EXPECT_GE(linhas(), antes);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_HIST.LOCAL_ENTREGA WHERE "
                                    "USUARIO = 'X'"))
                  .toInt(),
              0);

    // Retention: none configured keeps all; two years takes what is older only.
    ASSERT_TRUE(host->execNative(
        QStringLiteral("INSERT INTO %1 (EVENTO, SEQUENCIAL_LOCAL_ENTREGA, DATA_HORA, OPERACAO, "
                       "COLUNA, VALOR_ANTERIOR, VALOR_NOVO) VALUES (0, 1, '%2', 'A', 'BAIRRO', "
                       "'Antigo', 'Novo')")
            .arg(tabela, QDateTime::currentDateTime().addYears(-3).toString(
                             QStringLiteral("yyyy-MM-dd HH:mm:ss")))))
        << qPrintable(host->lastError);
    // Counted after the three-year-old row went in, so the retention results below are measured
    // with it included.
    const int todas = linhas();
    // With no number of years configured the routine reports 0 rows and removes nothing, not even
    // the old one.
    EXPECT_EQ(host->db->applyHistoryRetention(), 0);
    EXPECT_EQ(linhas(), todas);
    host->db->exec(QStringLiteral("UPDATE NORVA.CONFIG_NORVA SET ANOS_RETENCAO_HISTORICO = 2"));
    // Three years is past the limit of two, so that one row goes, by way of the host's routine,
    // and the remaining rows stay. The result is the number of rows removed.
    EXPECT_EQ(host->db->applyHistoryRetention(), 1);
    EXPECT_EQ(linhas(), todas - 1);
    // Confirms that the row removed was the old one; the count alone would not show which it was.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_HIST.LOCAL_ENTREGA WHERE "
                                    "VALOR_ANTERIOR = 'Antigo'"))
                  .toInt(),
              0);
}

// The listing of the deleted locations' history, its widest: every column on the page, a change of
// several lines whole, a city by its code and its name (the PDF read back by pdftotext).
TEST_P(Historico, TheListingKeepsEveryColumnAndEveryLine) {
    const int local = chave(kMatriz);
    ASSERT_GT(local, 0);
    // Provides the two difficult cases in one event: a text with line breaks, and a city change
    // whose old and new codes both need a name.
    host->db->exec(QStringLiteral("UPDATE NORVA_MAT.LOCAL_ENTREGA SET MENSAGEM = :1, "
                                  "CODIGO_CIDADE = 3304557 WHERE SEQUENCIAL_LOCAL_ENTREGA = :2"),
                   {QStringLiteral("Receber das 8h às 17h.\nPortão 2, doca 4.\nLigar antes para "
                                   "a portaria."),
                    local});
    // The listing is opened from the menu of deleted locations, so the location has to be gone
    // before its history appears there.
    host->db->exec(
        QStringLiteral("DELETE FROM NORVA_MAT.LOCAL_ENTREGA WHERE SEQUENCIAL_LOCAL_ENTREGA = :1"),
        {local});
    const QString pdf = host->tmp.file(QStringLiteral("historico.pdf"));
    // Takes the place of the file dialog and answers with a path in the fixture's temporary
    // directory. It is a static setting that refers to the local variable pdf, so it must be
    // cleared before this function ends.
    norva::platform::report::PdfFileSaver::setChooser(
        [&](QWidget*, const QString&) { return pdf; });
    norva::testsupport::WhenModal when(
        [&](QWidget* h) {
            // The click on B_Print opens a modal preview and does not return until that closes.
            // The timer is started beforehand and does its work from the preview's own event loop.
            QTimer save;
            save.setInterval(20);
            QObject::connect(&save, &QTimer::timeout, [&] {
                auto* preview =
                    qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
                // The preview may not be up yet at a given tick, or another window may be the
                // active one; the next tick tries again.
                if (!preview)
                    return;
                // Stopped before saving, so no later tick can find the same preview and save it a
                // second time.
                save.stop();
                if (auto* a = preview->findChild<QAction*>(QStringLiteral("SalvarPdf")))
                    a->trigger();
                // Closes the preview even when the save action is not found, so the test goes on
                // to fail on the missing text instead of waiting.
                preview->reject();
            });
            save.start();
            click(h, "B_Print");
            // Runs once the preview has closed, and lets the trigger() call that opened the
            // history return.
            click(h, "B_Sair");
        },
        QStringLiteral("F_Local_Entrega_Historico"));
    child<QAction>(list, "Excluidos1")->trigger();
    // Clears the process-wide chooser ahead of the assertions below, which may leave the function
    // early.
    norva::platform::report::PdfFileSaver::setChooser({});
    ASSERT_TRUE(when.ran());
    // Reads the saved file back as text, so the checks cover what reached the page and not what
    // the screen held.
    const QString text = pdfText(pdf);
    for (const char* titulo :
         {"Código", "Local", "Data/Hora", "Operação", "Alteração", "Usuário", "Estação", "Conta"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(titulo))) << titulo << "\n"
                                                              << text.toStdString();
    // Each line of the message is looked for separately, the third by its ending only. The cities
    // have to appear with code and name, the old one as well as the new.
    for (const char* linha : {"Receber das 8h às 17h.", "Portão 2, doca 4.", "a portaria.",
                              "3550308 - São Paulo", "3304557 - Rio de Janeiro"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(linha))) << linha << "\n" << text.toStdString();
}

} // namespace
