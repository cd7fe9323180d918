#include "platform/i18n/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace norva::platform::i18n {

LanguageDispatcher::LanguageDispatcher(const QStringList& catalogPrefixes,
                                       QList<Language> languages, QObject* parent)
    : QObject(parent)
    , m_prefixes(catalogPrefixes)
    , m_languages(std::move(languages)) {}

LanguageDispatcher::~LanguageDispatcher() {
    removeTranslators();
}

QString LanguageDispatcher::activeLanguageName() const {
    return m_languages.value(m_active - 1).name;
}

void LanguageDispatcher::removeTranslators() {
    if (QCoreApplication::instance()) {
        for (const auto& t : m_translators)
            QCoreApplication::removeTranslator(t.get());
    }
    m_translators.clear();
}

void LanguageDispatcher::setActiveLanguage(int language) {
    if (language < 1 || language > m_languages.size())
        language = 1;
    removeTranslators();
    if (QCoreApplication::instance()) {
        // Qt's own texts (file dialogs, the print preview, page set-up) follow the session's
        // language, the first one included, from the catalogues Qt installs (a missing one
        // leaves them in English). Installed first, so the module's catalogues come before it.
        auto t = std::make_unique<QTranslator>();
        if (t->load(QLocale(m_languages.at(language - 1).code), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(t.get());
            m_translators.push_back(std::move(t));
        }
    }
    if (language > 1 && QCoreApplication::instance()) {
        for (const QString& prefix : std::as_const(m_prefixes)) {
            auto t = std::make_unique<QTranslator>();
            const QString file = prefix + QLatin1Char('_') + m_languages.at(language - 1).code;
            if (t->load(file, QStringLiteral(":/i18n"))) {
                QCoreApplication::installTranslator(t.get());
                m_translators.push_back(std::move(t));
            }
        }
    }
    m_active = language;
    // The application posts the change to each window; delivering it now switches the screens
    // before anyone looks at them again.
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    Q_EMIT languageChanged(language);
}

} // namespace norva::platform::i18n
