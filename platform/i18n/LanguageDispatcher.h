#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

class QTranslator;

namespace norva::platform::i18n {

// Switches the language of every screen of the module at once. Languages are numbered from 1
// in the order they were declared; the texts of language 1 are the ones written in the code,
// the others come from compiled Qt Linguist catalogues ("<prefix>_<code>.qm" under ":/i18n",
// one per prefix: the module's own and the platform run time's).
class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    struct Language {
        QString name; // "Portuguese"
        QString code; // "pt", catalogue suffix
    };

    LanguageDispatcher(const QStringList& catalogPrefixes, QList<Language> languages,
                       QObject* parent = nullptr);
    ~LanguageDispatcher() override;

    const QList<Language>& languages() const { return m_languages; }
    int activeLanguage() const { return m_active; }
    QString activeLanguageName() const;
    // Out-of-range numbers fall back to language 1. Every open screen has its texts in the new
    // language when this returns (the language-change events are delivered at once), and only
    // then is languageChanged emitted, so a form's own table of texts has the last word.
    void setActiveLanguage(int language);

Q_SIGNALS:
    void languageChanged(int language);

private:
    void removeTranslators();

    QStringList m_prefixes;
    QList<Language> m_languages;
    int m_active = 1;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace norva::platform::i18n
