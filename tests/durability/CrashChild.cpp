// The crash test's helper: opens the host database as the host does, loads the module's library,
// opens its delivery-locations list and saves new locations in a loop through the real detail
// screen ("Novo" there saves and starts the next row), each one the default (the question about
// the previous default answered Yes, so every save writes two rows in one transaction), reporting
// each save after it returned. Its parent kills it.
//   durability_crash_child <database> <entre|durante|checkpoint> <pages per message>
// <database> is an SQLite file or a PostgreSQL URL (password from libpq's environment).
#include "tests/durability/CrashProtocol.h"

#include "erp_standin/HostDatabase.h"
#include "erp_standin/ModuleLoader.h"
#include "platform/dataset/Query.h"
#include "platform/ui/MessageResponder.h"
#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <thread>

using norva::erp_standin::HostDatabase;
using norva::erp_standin::ModuleLoader;

using namespace norva::durabilitytest;
using norva::platform::ui::MessageResult;

namespace {

QString pragma(const QSqlDatabase& db, const char* name) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) && q.next()
               ? q.value(0).toString()
               : QStringLiteral("?");
}

void say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString& why) {
    std::fprintf(stderr, "falha: %s\n", why.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// Yes to the default question; any other box is a failed save, which ends the helper (the
// parent sees it end by itself).
class AnswersYes : public norva::platform::ui::MessageResponder {
public:
    MessageResult message(const norva::platform::ui::MessageRequest& r) override {
        if (!r.text.contains(QStringLiteral("é o Default.")))
            fail(r.text);
        return MessageResult::Yes;
    }
    std::optional<QString> input(const norva::platform::ui::InputRequest&) override {
        return std::nullopt;
    }
};

QWidget* visible(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void click(QWidget* parent, const char* button) {
    auto* b = parent->findChild<QAbstractButton*>(QLatin1String(button));
    if (!b)
        fail(QStringLiteral("sem o botão %1").arg(QLatin1String(button)));
    b->click();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("uso: durability_crash_child <banco> <entre|durante|checkpoint> <paginas>\n",
                   stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString moment = QString::fromLocal8Bit(argv[2]);
    const int pages = QString::fromLocal8Bit(argv[3]).toInt();
    try {
        HostDatabase host(QString::fromLocal8Bit(argv[1]));
        host.prepare(QString());
        // The demo user with every right: a session without a user may do nothing.
        host.setUserRights(QStringLiteral("DEMO"), false, false, false);
        host.setSessionUser(QStringLiteral("DEMO"));
        const QSqlDatabase db = host.connection();
        if (moment == QLatin1String("checkpoint")) {
            // Every commit moves the log into the database file: kills land inside checkpoints.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_autocheckpoint=1"));
        }
        ModuleLoader loader(QStringLiteral(NORVA_MODULE_PATH));
        loader.load();
        host.writeSessionRows(1, 1);
        loader.dbSync(host.handle());
        loader.openScreen(false);
        QWidget* list = visible(QStringLiteral("F_Local_Entrega"));
        if (!list)
            fail(QStringLiteral("a lista não abriu"));
        auto* row = list->findChild<norva::platform::db::Query*>(QStringLiteral("Q_Local_Entrega"));
        AnswersYes answers;
        norva::platform::ui::Messages::setResponder(&answers);
        // Inside the detail screen's modal loop, once it shows: save row after row until killed.
        QTimer::singleShot(0, [&] {
            QWidget* detail = visible(QStringLiteral("F_Local_Entrega_Detalhe"));
            if (!detail)
                fail(QStringLiteral("a tela de detalhes não abriu"));
            const auto field = [row](const char* name) -> norva::platform::db::Field& {
                return row->fieldByName(QLatin1String(name));
            };
            // Ready once the screen is up with its first new row: kills land in the saves.
            say(QStringLiteral("%1 %2 %3")
                    .arg(QLatin1String(crash::kReady), pragma(db, "synchronous"),
                         pragma(db, "journal_mode")));
            for (;;) {
                const qint64 key = qint64(field("SEQUENCIAL_LOCAL_ENTREGA").asFloat());
                field("DESCRICAO_LOCAL").setValue(crash::descricao(key));
                field("ENDERECO").setValue(crash::endereco(key));
                field("BAIRRO").setValue(crash::bairro(key));
                field("MENSAGEM").setValue(crash::mensagem(key, pages));
                field("LOCAL_DEFAULT").setValue(1);
                click(detail, "B_Novo"); // saves, then starts the next row
                if (qint64(field("SEQUENCIAL_LOCAL_ENTREGA").asFloat()) == key)
                    fail(QStringLiteral("o local %1 não foi gravado").arg(key));
                say(QStringLiteral("%1 %2").arg(QLatin1String(crash::kSaved)).arg(key));
                if (moment == QLatin1String("entre")) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
                } else if (moment == QLatin1String("checkpoint")) {
                    QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
                }
            }
        });
        click(list, "B_Novo");
        fail(QStringLiteral("a tela de detalhes fechou"));
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}
