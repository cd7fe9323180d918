/*
 * Keeps a form's translated texts by component name and writes them into the owner's objects as Qt
 * properties. Attaching a dispatcher applies its current language at once, and each later change
 * signal applies the new one.
 */
#include "platform/i18n/LanguageComponent.h"

#include "platform/i18n/LanguageDispatcher.h"

#include <QVariant>

namespace norva::platform::i18n {

LanguageComponent::LanguageComponent(const QString& name, const QStringList& languageNames,
                                     QObject* owner)
    : QObject(owner)
    , m_languageNames(languageNames) {
    setObjectName(name);
}

LanguageComponent::~LanguageComponent() = default;

void LanguageComponent::addTranslation(const QString& component, const QStringList& texts,
                                       const char* property) {
    // Adding a component again replaces its property and texts but keeps its place in the order.
    if (!m_entries.contains(component))
        m_order << component;
    m_entries.insert(component, Entry{QByteArray(property), texts});
}

QString LanguageComponent::translation(const QString& component, int language) const {
    const auto it = m_entries.constFind(component);
    if (it == m_entries.constEnd())
        return QString();
    // value() returns an empty string for an index out of range, so an unknown language is
    // harmless here.
    return it->texts.value(language - 1);
}

void LanguageComponent::setDispatcher(LanguageDispatcher* dispatcher) {
    // Without this, the former dispatcher would go on switching the form too.
    if (m_connection)
        disconnect(m_connection);
    m_dispatcher = dispatcher;
    if (!dispatcher)
        return;
    m_connection = connect(dispatcher, &LanguageDispatcher::languageChanged, this,
                           &LanguageComponent::setActiveLanguage);
    setActiveLanguage(dispatcher->activeLanguage());
}

void LanguageComponent::setActiveLanguage(int language) {
    if (language < 1 || language > m_languageNames.size())
        language = 1;
    m_active = language;
    QObject* owner = parent();
    if (!owner)
        return;
    for (const QString& name : std::as_const(m_order)) {
        const Entry& e = m_entries[name];
        QString text = e.texts.value(language - 1);
        // With the texts "Salvar" and "Save", language 3 finds nothing at index 2 and takes
        // "Salvar".
        if (text.isEmpty())
            text = e.texts.value(0);
        // findChild searches descendants only, so the owner's own name is compared first.
        QObject* target = owner->objectName() == name ? owner : owner->findChild<QObject*>(name);
        if (target && !text.isEmpty())
            target->setProperty(e.property.constData(), text);
    }
}

} // namespace norva::platform::i18n
