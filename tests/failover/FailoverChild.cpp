// The failover test's helper: a workstation that keeps saving. It opens the host's database as
// the host does (libpq's connection string for the primary and its standby; the password in
// PGPASSWORD), loads the real module, opens the delivery-locations list and, in a loop, adds a
// location through the detail screen and makes it the default (so every save changes two rows
// in one transaction). It prints "GRAVADO <description>" only once the screen closed after
// Grava, that is once the save was reported to the user as done; a failed Grava is repeated
// in the same screen. Its parent kills the primary under it and ends it with SIGKILL.
//   failover_child <connection string>
#include "tests/support/DeliveryScreens.h"

#include "platform/ui/MessageResponder.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <cstdio>

using norva::erp_standin::HostDatabase;
using norva::erp_standin::ModuleLoader;

namespace {

using norva::platform::ui::MessageResult;

void say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Yes to "make this the default?"; No to "save the changes?" when a screen is given up.
class Answers : public norva::platform::ui::MessageResponder {
public:
    Answers() { norva::platform::ui::Messages::setResponder(this); }
    ~Answers() override { norva::platform::ui::Messages::setResponder(nullptr); }
    MessageResult message(const norva::platform::ui::MessageRequest& r) override {
        return r.text.startsWith(QLatin1String("Dados alterados")) ? MessageResult::No
                                                                   : MessageResult::Yes;
    }
    std::optional<QString> input(const norva::platform::ui::InputRequest&) override {
        return std::nullopt;
    }
};

// Closes the error dialog whenever it shows, keeping its text.
class ErrorCloser {
public:
    ErrorCloser() {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal->objectName() != QLatin1String("F_Erro"))
                return;
            if (auto* memo = modal->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                last = memo->toPlainText().simplified();
            modal->close();
        });
        m_timer.start();
    }
    QString last;

private:
    QTimer m_timer;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("uso: failover_child <cadeia de conexão>\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        HostDatabase db(QString::fromLocal8Bit(argv[1]));
        db.prepare(QString());
        // The demo user with every right: a session without a user may do nothing.
        db.setUserRights(QStringLiteral("DEMO"), false, false, false);
        db.setSessionUser(QStringLiteral("DEMO"));
        // Long enough for the standby to become the primary.
        db.setReconnectPatience(30000);
        ModuleLoader loader(QStringLiteral(NORVA_MODULE_PATH));
        loader.load();
        db.writeSessionRows(1, 1);
        loader.dbSync(db.handle());
        loader.openScreen(false);
        QWidget* list = DeliveryScreens::visibleTopLevel(QStringLiteral("F_Local_Entrega"));
        if (!list)
            throw std::runtime_error("a lista de locais de entrega não abriu");
        Answers answers;
        ErrorCloser errors;
        say(QStringLiteral("PRONTO"));
        for (int n = 1;; ++n) {
            const QString name = QStringLiteral("Failover %1").arg(n);
            bool saved = false;
            norva::testsupport::WhenModal when(
                [&](QWidget* d) {
                    DeliveryScreens::type(d, "DBEdit1", name);
                    DeliveryScreens::type(d, "DBEdit2", QStringLiteral("Rua %1").arg(n));
                    DeliveryScreens::type(d, "DBEdit5", QStringLiteral("3550308"));
                    DeliveryScreens::type(d, "DBEdit4", QStringLiteral("01310100"));
                    d->findChild<QCheckBox*>(QStringLiteral("DBCheckBox1"))->click();
                    for (int attempt = 0; attempt < 5; ++attempt) {
                        errors.last.clear();
                        DeliveryScreens::click(d, "B_Grava");
                        if (!d->isVisible()) {
                            saved = true;
                            return;
                        }
                        say(QStringLiteral("FALHOU %1: %2").arg(name, errors.last.left(300)));
                    }
                    DeliveryScreens::click(d, "B_Sair");
                },
                QStringLiteral("F_Local_Entrega_Detalhe"));
            errors.last.clear();
            DeliveryScreens::click(list, "B_Novo");
            if (saved) {
                say(QStringLiteral("GRAVADO ") + name);
            } else if (!when.ran()) {
                say(QStringLiteral("FALHOU Novo: ") + errors.last.left(300));
                QThread::msleep(100);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "falha: %s\n", e.what());
        return 1;
    }
}
