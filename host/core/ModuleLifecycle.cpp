#include "host/core/ModuleLifecycle.h"

#include "host/api/LocalEntregaModule.h"
#include "host/core/ModuleGlobals.h"

#include "data/DatabaseRoutines.h"
#include "data/FormatSettings.h"
#include "data/TDataModule_Library.h"
#include "delivery/TF_Local_Entrega.h"
#include "services/ServicesRegistration.h"
#include "validation/UDeDadosParaJSON.h"

#include "errors/TF_Erro.h"
#include "lookup/LookupGlobals.h"
#include "lookup/TF_PesquisaGlobal.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "lookup/TF_PesquisaGlobal5Report.h"
#include "platform/dataset/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace norva::host {

QPointer<norva::errors::TF_Erro> F_Erro;
QPointer<norva::data::TDataModule_Library> DataModule_Library;
QPointer<norva::delivery::TF_Local_Entrega> F_Local_Entrega;

using platform::ui::Application;

ModuleLifecycle::ModuleLifecycle() {
    try {
        Application::init();
        unitsStartUp();
        mainBlock();
    } catch (const std::exception& e) {
        m_loadError = QString::fromUtf8(e.what());
        abandonLoad();
    } catch (...) {
        m_loadError = QStringLiteral("erro desconhecido");
        abandonLoad();
    }
}

ModuleLifecycle::~ModuleLifecycle() {
    if (!m_loadError.isEmpty())
        return; // torn down when the load failed
    // Whatever LibExit did not free goes with the application object.
    Application::finalize();
    unitsFinalize();
}

void ModuleLifecycle::abandonLoad() noexcept {
    try {
        libExit();
        Application::finalize();
        unitsFinalize();
    } catch (...) {
        // The reason of the failed load is what the host must hear about.
    }
}

void ModuleLifecycle::requireLoaded() const {
    if (!m_loadError.isEmpty())
        throw ModuleError(QStringLiteral("O módulo de locais de entrega não pôde ser carregado: %1")
                              .arg(m_loadError)
                              .toStdString());
}

QObject* ModuleLifecycle::root() const {
    return Application::instance();
}

void ModuleLifecycle::unitsStartUp() {
    // Service contracts first, then the column maps, as the units are ordered.
    services_RegisterAll();
    validation::UDeDadosParaJSON_Initialization();
}

void ModuleLifecycle::unitsFinalize() {
    validation::UDeDadosParaJSON_Finalization();
    services_UnregisterAll();
}

namespace {

// A shared dialog owned by the application object; its controls wait for its first use.
template <class T> T* createShared() {
    T* form = platform::ui::createForm<T>();
    Application::instance()->own(form);
    return form;
}

// Clears the global first, then destroys the form.
template <class T> void freeShared(QPointer<T>& global) {
    if (T* form = global.data()) {
        global = nullptr;
        platform::ui::destroyForm(form);
    }
}

} // namespace

void ModuleLifecycle::mainBlock() {
    // The grid suite needs no start-up of its own here.
    using namespace norva::lookup;
    Application* app = Application::instance();
    F_PesquisaGlobal = createShared<TF_PesquisaGlobal>();
    F_PesquisaGlobal2 = createShared<TF_PesquisaGlobal2>();
    F_PesquisaGlobal5 = createShared<TF_PesquisaGlobal5>();
    F_PesquisaGlobal5Report = createShared<TF_PesquisaGlobal5Report>();
    F_Erro = createShared<norva::errors::TF_Erro>();
    // No error dialog yet while loading: the plain error box.
    DataModule_Library = new norva::data::TDataModule_Library(
        nullptr, [](const std::exception& e) { Application::showException(e); });
    app->own(DataModule_Library);
    norva::data::FormatSettings::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void ModuleLifecycle::dbSync(std::uintptr_t hostDatabase) {
    requireLoaded();
    if (!DataModule_Library)
        throw ModuleError("O módulo já foi finalizado (LibExit).");
    Application* app = Application::instance();
    app->ensureMainWindow();
    app->setExceptionHandler([](QObject* sender, const std::exception& e) {
        if (F_Erro)
            F_Erro->Translate(sender, e);
        else
            Application::showException(e);
    });
    platform::db::Database* db = DataModule_Library->Database1;
    db->closeDataSets();
    db->close();
    db->adoptHandle(hostDatabase);
    const QString params = DataModule_Library->CarregaParametrosSessao();
    db->releaseHandle();
    db->setParams(params.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    db->adoptHandle(hostDatabase);
    bool ok = false;
    int language = db->paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    if (!ok)
        language = 1;
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
    // Numbers in grids and listings follow the session's language, as its texts do.
    switch (DataModule_Library->siLangDispatcher_Main->activeLanguage()) {
    case 2:
        platform::db::Field::setDisplayLocale(QLocale(QLocale::Spanish, QLocale::Spain));
        break;
    case 3:
        platform::db::Field::setDisplayLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        break;
    default:
        platform::db::Field::setDisplayLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
}

void ModuleLifecycle::openDeliveryLocations(bool modal) {
    requireLoaded();
    if (!DataModule_Library)
        throw ModuleError("O módulo já foi finalizado (LibExit).");
    auto* screen = platform::ui::createForm<norva::delivery::TF_Local_Entrega>();
    screen->setObjectName(QStringLiteral("F_Local_Entrega"));
    Application::instance()->own(screen);
    F_Local_Entrega = screen;
    if (!modal) {
        // Hidden when closed, alive until the module unloads; every call makes a new one.
        screen->show();
        return;
    }
    // The modal screen goes when the call ends, whatever happens on the way.
    const auto destroy = qScopeGuard([screen] { platform::ui::destroyForm(screen); });
    const QDateTime server = norva::data::GetDataServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (norva::data::clocksDiffer(server, local)) {
        platform::ui::Messages::warning(QCoreApplication::translate(
            "ModuleLifecycle", "Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    screen->showModal();
}

void ModuleLifecycle::libExit() {
    // Each global is cleared before its object goes. The report pick list is left to the
    // application object, which frees it when the module unloads.
    freeShared(norva::lookup::F_PesquisaGlobal);
    freeShared(norva::lookup::F_PesquisaGlobal2);
    freeShared(norva::lookup::F_PesquisaGlobal5);
    freeShared(F_Erro);
    if (norva::data::TDataModule_Library* dm = DataModule_Library.data()) {
        DataModule_Library = nullptr;
        delete dm;
    }
}

} // namespace norva::host
