/*
 * Builds the demo ERP's main window and carries its session (language, company, user and rights)
 * to the database and on to the module. The window keeps its own copy of the session. A menu
 * action changes that copy first and then pushes it out: a language change goes through the whole
 * of synchronize(), a rights change rewrites only the rights. The constructor hands nothing to the
 * module, so the caller runs synchronize() before a screen is opened. The status bar is redrawn
 * from the same copy.
 */
#include "erp_standin/HostMainWindow.h"

#include "erp_standin/HostDatabase.h"
#include "erp_standin/ModuleLoader.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace norva::erp_standin {

// Keeps references to the database and the loader, so both have to outlive the window; the session
// is taken over as the window's own copy.
HostMainWindow::HostMainWindow(HostDatabase& db, ModuleLoader& module, Session session,
                               QWidget* parent)
    : QMainWindow(parent)
    , m_db(db)
    , m_module(module)
    , m_session(std::move(session)) {
    setObjectName(QStringLiteral("HostMainWindow"));
    setWindowTitle(QStringLiteral("Norva ERP — Demonstração"));
    resize(980, 640);
    buildMenus();
    buildCentralWidget();
    // refreshStatus() uses this label without a null check, so it has to exist before the first
    // call. Building the menus earlier is fine because they set their check marks before
    // connecting the handlers that call it.
    m_status = new QLabel(this);
    statusBar()->addPermanentWidget(m_status, 1);
    refreshStatus();
}

// The message bytes are read as UTF-8, which is how ModuleLoader encodes its accented texts with
// toStdString().
void HostMainWindow::report(const std::exception& e) {
    QMessageBox::critical(this, QStringLiteral("Erro"), QString::fromUtf8(e.what()));
}

// Catches nothing itself: the language menu reports a failure in a box, and at start-up the
// exception leaves through the caller.
void HostMainWindow::synchronize() {
    m_db.setSessionUser(m_session.user);
    m_db.setWorkstation(QSysInfo::machineHostName());
    m_db.setCompany(m_session.company);
    applyRights();
    // The module reads these rows during DBSync, so they must be written before the call below;
    // written after it, they would leave the module with the previous language and company.
    m_db.writeSessionRows(m_session.language, m_session.company);
    m_module.dbSync(m_db.handle());
    refreshStatus();
}

void HostMainWindow::applyRights() {
    m_db.setUserRights(m_session.user, m_session.noInsert, m_session.noUpdate, m_session.noDelete);
}

// Runs from menu, button and timer handlers. Qt does not support exceptions passing through its
// event loop, so a failure ends here in a message box.
void HostMainWindow::openDeliveryLocations(bool modal) {
    try {
        m_module.openScreen(modal);
    } catch (const std::exception& e) {
        report(e);
    }
}

// A failure to open has already been reported inside openDeliveryLocations(); the queued step then
// finds no matching window and does nothing.
void HostMainWindow::openDeliveryLocationDetail() {
    openDeliveryLocations(false);
    // The list shows its rows once its show event has run; the click waits for that.
    QTimer::singleShot(0, this, [] {
        // The list belongs to the module, so it is looked up by object name among the
        // application's top-level windows. Only the first visible match is used, with or without
        // the button.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() != QLatin1String("F_Local_Entrega") || !top->isVisible())
                continue;
            if (auto* change = top->findChild<QAbstractButton*>(QStringLiteral("B_Altera")))
                change->click();
            return;
        }
    });
}

void HostMainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    QAction* quit = file->addAction(QStringLiteral("&Sair"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

    QMenu* modules = menuBar()->addMenu(QStringLiteral("&Materiais"));
    QAction* modal = modules->addAction(QStringLiteral("&Locais de Entrega..."), this,
                                        [this] { openDeliveryLocations(true); });
    modal->setObjectName(QStringLiteral("actLocalEntregaModal"));
    modal->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    QAction* modeless = modules->addAction(QStringLiteral("Locais de Entrega (&janela livre)"),
                                           this, [this] { openDeliveryLocations(false); });
    modeless->setObjectName(QStringLiteral("actLocalEntregaNaoModal"));

    QMenu* session = menuBar()->addMenu(QStringLiteral("&Sessão"));
    QMenu* language = session->addMenu(QStringLiteral("&Idioma"));
    // An action group is exclusive by default, so choosing one language clears the mark on the
    // previous one.
    auto* group = new QActionGroup(this);
    const QStringList names{QStringLiteral("&Português"), QStringLiteral("&Español"),
                            QStringLiteral("&English")};
    for (int i = 0; i < names.size(); ++i) {
        QAction* a = language->addAction(names.at(i));
        a->setCheckable(true);
        // Session languages count from 1 and the list from 0: language 2 marks index 1, Español. A
        // number outside 1 to 3 leaves all the entries unmarked.
        a->setChecked(m_session.language == i + 1);
        group->addAction(a);
        // triggered comes from the user's choice and not from setChecked(), so marking the current
        // language does not synchronise.
        connect(a, &QAction::triggered, this, [this, i] {
            m_session.language = i + 1;
            try {
                synchronize();
            } catch (const std::exception& e) {
                report(e);
            }
        });
    }
    QMenu* rights = session->addMenu(QStringLiteral("&Direitos do usuário"));
    // Pairs a menu label with a pointer to the Session member it switches, so one handler serves
    // the three rights.
    struct Right {
        QString label;
        bool Session::*flag;
    };
    const Right list[] = {{QStringLiteral("Sem direito de &inclusão"), &Session::noInsert},
                          {QStringLiteral("Sem direito de &alteração"), &Session::noUpdate},
                          {QStringLiteral("Sem direito de &exclusão"), &Session::noDelete}};
    for (const Right& r : list) {
        QAction* a = rights->addAction(r.label);
        a->setCheckable(true);
        // The mark is set before toggled is connected. In the other order, a right already
        // withdrawn on the command line would run the handler while the status label is still
        // null.
        a->setChecked(m_session.*(r.flag));
        // The lambda outlives this function but the list does not, so the member pointer is copied
        // out instead of capturing the entry by reference.
        auto flag = r.flag;
        connect(a, &QAction::toggled, this, [this, flag](bool on) {
            m_session.*flag = on;
            try {
                // Only the rights are rewritten; unlike a language change, this does not call
                // DBSync again.
                applyRights();
                refreshStatus();
            } catch (const std::exception& e) {
                report(e);
            }
        });
    }
}

void HostMainWindow::buildCentralWidget() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("HostHome"));
    // The rules select by object name, so HostHome, Titulo and Subtitulo must match the names set
    // on the widgets, or those lose their style.
    central->setStyleSheet(QStringLiteral(
        "#HostHome { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f7fb, "
        "stop:1 #dde6f2); } QLabel#Titulo { color: #1f3b63; font-size: 22px; font-weight: 600; }"
        " QLabel#Subtitulo { color: #45607f; font-size: 13px; }"
        " QPushButton { padding: 10px 18px; font-size: 13px; }"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(48, 40, 48, 40);
    auto* title = new QLabel(QStringLiteral("Norva ERP"), central);
    title->setObjectName(QStringLiteral("Titulo"));
    auto* subtitle = new QLabel(
        QStringLiteral("Módulo de Materiais — cadastro dos locais de entrega da empresa."),
        central);
    subtitle->setObjectName(QStringLiteral("Subtitulo"));
    layout->addWidget(title);
    layout->addWidget(subtitle);
    layout->addSpacing(24);
    auto* open = new QPushButton(QStringLiteral("Abrir &Locais de Entrega"), central);
    open->setObjectName(QStringLiteral("B_AbrirLocais"));
    connect(open, &QPushButton::clicked, this, [this] { openDeliveryLocations(true); });
    auto* row = new QHBoxLayout;
    row->addWidget(open);
    // This stretch keeps the button at its natural width, and the one added to the outer layout
    // keeps the content at the top.
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    setCentralWidget(central);
}

// Reads the session copy and the database location; it has to be called after each change to the
// session for the bar to stay current.
void HostMainWindow::refreshStatus() {
    static const char* languages[] = {"Português", "Español", "English"};
    QStringList rights;
    if (m_session.noInsert)
        rights << QStringLiteral("sem inclusão");
    if (m_session.noUpdate)
        rights << QStringLiteral("sem alteração");
    if (m_session.noDelete)
        rights << QStringLiteral("sem exclusão");
    // The language is clamped before it indexes the table, since the command line can give any
    // number: 0 becomes 1 and shows index 0, Português, while 7 becomes 3 and shows index 2,
    // English.
    m_status->setText(QStringLiteral("Banco: %1   |   Empresa: %2   |   Usuário: %3 (%4)   |   "
                                     "Idioma: %5")
                          .arg(m_db.location())
                          .arg(m_session.company)
                          .arg(m_session.user,
                               rights.isEmpty() ? QStringLiteral("todos os direitos")
                                                : rights.join(QStringLiteral(", ")),
                               QString::fromUtf8(languages[qBound(1, m_session.language, 3) - 1])));
}

} // namespace norva::erp_standin
