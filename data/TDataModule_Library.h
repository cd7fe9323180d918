#pragma once

#include "platform/dataset/Database.h"
#include "platform/i18n/GridLocalizer.h"
#include "platform/i18n/LanguageDispatcher.h"

#include <QObject>
#include <exception>
#include <functional>

namespace norva::data {

// The module's shared services: its one database component (alias "Data_Base"), the language
// dispatcher the screens follow and the grids' localiser.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    using ErrorReporter = std::function<void(const std::exception&)>;

    // `hostDirectory` is where the host's executable lives (the localisation file sits there);
    // empty means the running program's directory. Errors of the creation handler go to
    // `reportError` and the module still loads.
    explicit TDataModule_Library(QObject* owner = nullptr, ErrorReporter reportError = {},
                                 const QString& hostDirectory = {});
    ~TDataModule_Library() override;

    platform::i18n::LanguageDispatcher* siLangDispatcher_Main;
    platform::db::Database* Database1;
    platform::i18n::GridLocalizer cxLocalizer;

    // The host's session parameters as "NAME=value" lines joined with CR LF, read once: the
    // rows are deleted after reading.
    QString CarregaParametrosSessao();
    void Database1AfterConnect(platform::db::Database& sender);
    void DataModuleCreate();
    void SetEmpresa(double codigo_empresa);

    // The parameter list a fresh component starts with.
    static QStringList builtInParams();

    // The module's data module (the latest one created and not yet destroyed), where screens
    // find the language dispatcher they follow; nullptr when there is none.
    static TDataModule_Library* current();

private:
    // The deployment's statement budget, for every statement a user's words shape.
    static void applyStatementBudget();
    ErrorReporter m_reportError;
    QString m_hostDirectory;
};

} // namespace norva::data
