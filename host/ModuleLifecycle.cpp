#include "ModuleLifecycle.h"

#include "LocalEntregaModule.h"
#include "ModuleGlobals.h"

#include "UDeDadosParaJSON.h"
#include "data/DatabaseRoutines.h"
#include "data/FormatSettings.h"
#include "data/TDataModule_Library.h"

#include <QApplication>
#include <QMessageBox>

namespace norva::host {

QPointer<norva::data::TDataModule_Library> DataModule_Library;

ModuleLifecycle::ModuleLifecycle()
    : m_root(std::make_unique<QObject>()) {
    m_root->setObjectName(QStringLiteral("Application"));
    unitsStartUp();
    mainBlock();
}

ModuleLifecycle::~ModuleLifecycle() {
    // Whatever LibExit did not free goes with the application object.
    m_root.reset();
    unitsFinalize();
}

void ModuleLifecycle::unitsStartUp() {
    // Service contracts first, then the column maps, as the units are ordered.
    validation::UDeDadosParaJSON_Initialization();
}

void ModuleLifecycle::unitsFinalize() {
    validation::UDeDadosParaJSON_Finalization();
}

void ModuleLifecycle::mainBlock() {
    // The grid suite needs no start-up of its own here.
    DataModule_Library =
        new norva::data::TDataModule_Library(m_root.get(), [](const std::exception& e) {
            // No error dialog yet at load: the plain error box.
            if (qobject_cast<QApplication*>(QCoreApplication::instance()))
                QMessageBox::critical(nullptr, QStringLiteral("Erro"), QString::fromUtf8(e.what()));
        });
    norva::data::FormatSettings::setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void ModuleLifecycle::dbSync(std::uintptr_t hostDatabase) {
    if (!DataModule_Library)
        throw ModuleError("O módulo já foi finalizado (LibExit).");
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
}

void ModuleLifecycle::openDeliveryLocations(bool modal) {
    if (!DataModule_Library)
        throw ModuleError("O módulo já foi finalizado (LibExit).");
    if (!modal)
        throw ModuleError("A tela de locais de entrega ainda não está disponível nesta versão.");
    const QDateTime server = norva::data::GetDataServidor();
    const QDateTime local = QDateTime::currentDateTime();
    if (norva::data::clocksDiffer(server, local)) {
        QMessageBox::warning(nullptr, QStringLiteral("Aviso"),
                             QStringLiteral("Data/hora do servidor é muito diferente do "
                                            "computador local."),
                             QMessageBox::Ok);
        return;
    }
    throw ModuleError("A tela de locais de entrega ainda não está disponível nesta versão.");
}

void ModuleLifecycle::libExit() {
    delete DataModule_Library.data();
    DataModule_Library = nullptr;
}

} // namespace norva::host
