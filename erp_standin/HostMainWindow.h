#pragma once

#include <QMainWindow>

class QLabel;

namespace norva::erp_standin {

class HostDatabase;
class ModuleLoader;

// The ERP's main window as far as the module is concerned: it opens the delivery-locations
// screen and sets the session's language and the demo user's rights.
class HostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    struct Session {
        int language = 1;
        int company = 1;
        QString user = QStringLiteral("DEMO");
        bool noInsert = false;
        bool noUpdate = false;
        bool noDelete = false;
    };

    HostMainWindow(HostDatabase& db, ModuleLoader& module, Session session,
                   QWidget* parent = nullptr);

    // Writes the session rows and hands the connection to the module.
    void synchronize();
    void openDeliveryLocations(bool modal);
    // The list non-modal, then its first location in the detail screen, as a user clicking
    // "Altera" would see it (for screenshots of the detail screen over the list).
    void openDeliveryLocationDetail();

private:
    void buildMenus();
    void buildCentralWidget();
    void applyRights();
    void refreshStatus();
    void report(const std::exception& e);

    HostDatabase& m_db;
    ModuleLoader& m_module;
    Session m_session;
    QLabel* m_status = nullptr;
};

} // namespace norva::erp_standin
