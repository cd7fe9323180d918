#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace norva::platform::i18n {

// The grid components' own texts (menus, "no data", group panel...) in another language, read
// from an INI file with one section per language (named by its Windows locale number) and an
// optional "Custom Resource Strings" section; entries are NAME="translation".
class GridLocalizer {
public:
    // Reads the file; throws std::runtime_error (Portuguese text) when it cannot be read.
    void loadFromFile(const QString& path);
    // Language numbers in the order the file writes them.
    QList<int> languages() const { return m_order; }
    // Selects by index in that order; past the end selects the last; none when there are none.
    void selectLanguageIndex(int index);
    int activeLocale() const { return m_activeLocale; }
    void setActive(bool on) { m_active = on; }
    bool active() const { return m_active; }
    // The translation of a resource string, or `fallback` when inactive or not translated.
    QString text(const QString& resourceName, const QString& fallback) const;

    // The localiser the grids consult; null when none is loaded.
    static GridLocalizer* current();
    static void setCurrent(GridLocalizer* localizer);

private:
    QList<int> m_order;
    QHash<int, QHash<QString, QString>> m_sections;
    QHash<QString, QString> m_custom;
    int m_activeLocale = 0;
    bool m_active = false;
};

} // namespace norva::platform::i18n
