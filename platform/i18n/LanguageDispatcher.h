#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class QTranslator;

namespace norva::platform::i18n {

// Switches the language of every screen of the module at once. Languages are numbered from 1
// in the order they were declared; the texts of language 1 are the ones written in the code,
// the others come from compiled Qt Linguist catalogues ("<prefix>_<code>.qm" in the resources).
class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    struct Language {
        QString name; // "Portuguese"
        QString code; // "pt", catalogue suffix
    };

    LanguageDispatcher(const QString& catalogPrefix, QList<Language> languages,
                       QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    const QList<Language>& languages() const { return m_languages; }
    int activeLanguage() const { return m_active; }
    QString activeLanguageName() const;
    // Out-of-range numbers fall back to language 1.
    void setActiveLanguage(int language);

Q_SIGNALS:
    void languageChanged(int language);

private:
    QString m_prefix;
    QList<Language> m_languages;
    int m_active = 1;
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace norva::platform::i18n
