#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace norva::platform::i18n {

class LanguageDispatcher;

// A form's own table of translated texts, following a language dispatcher: when the module's
// language changes, each listed component of the form (found by objectName among the owner's
// descendants) gets its text in that language. Languages are numbered from 1 as the dispatcher
// numbers them; language 1 holds the texts written in the code, and a language with no text
// stored for a component gives that component the language-1 text.
class LanguageComponent : public QObject {
    Q_OBJECT
public:
    LanguageComponent(const QString& name, const QStringList& languageNames, QObject* owner);
    ~LanguageComponent() override;

    const QStringList& languageNames() const { return m_languageNames; }

    // Texts of one component's property ("text" for buttons and menu items, "windowTitle" for a
    // form), one per language in order; an empty string means none is stored.
    void addTranslation(const QString& component, const QStringList& texts,
                        const char* property = "text");
    // The stored text, or an empty string.
    QString translation(const QString& component, int language) const;

    // Follows the dispatcher from now on, starting with its current language. nullptr stops.
    void setDispatcher(LanguageDispatcher* dispatcher);
    LanguageDispatcher* dispatcher() const { return m_dispatcher; }

    int activeLanguage() const { return m_active; }
    void setActiveLanguage(int language);

private:
    struct Entry {
        QByteArray property;
        QStringList texts;
    };

    QStringList m_languageNames;
    QList<QString> m_order;
    QHash<QString, Entry> m_entries;
    QPointer<LanguageDispatcher> m_dispatcher;
    QMetaObject::Connection m_connection;
    int m_active = 1;
};

} // namespace norva::platform::i18n
