#include "platform/i18n/LanguageDispatcher.h"

#include <QCoreApplication>
#include <QTranslator>

namespace norva::platform::i18n {

LanguageDispatcher::LanguageDispatcher(const QString& catalogPrefix, QList<Language> languages,
                                       QObject* parent)
    : QObject(parent)
    , m_prefix(catalogPrefix)
    , m_languages(std::move(languages)) {}

LanguageDispatcher::~LanguageDispatcher() {
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QString LanguageDispatcher::activeLanguageName() const {
    return m_languages.value(m_active - 1).name;
}

void LanguageDispatcher::setActiveLanguage(int language) {
    if (language < 1 || language > m_languages.size())
        language = 1;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    if (language > 1) {
        auto t = std::make_unique<QTranslator>();
        const QString file = m_prefix + QLatin1Char('_') + m_languages.at(language - 1).code;
        if (t->load(file, QStringLiteral(":/i18n")) && QCoreApplication::instance()) {
            QCoreApplication::installTranslator(t.get());
            m_translator = std::move(t);
        }
    }
    m_active = language;
    Q_EMIT languageChanged(language);
}

} // namespace norva::platform::i18n
