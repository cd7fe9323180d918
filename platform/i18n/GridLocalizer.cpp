/*
 * Loads translated grid texts from an INI file and looks them up by resource name. Loading fills
 * one table per numeric section and records the order in which the sections first appear;
 * selecting an index in that order sets the active locale. A lookup gives a translation only once
 * a locale is selected and the localizer is switched on, and otherwise returns the caller's
 * fallback.
 */
#include "platform/i18n/GridLocalizer.h"

#include <QFile>
#include <QStringDecoder>
#include <stdexcept>

namespace norva::platform::i18n {

namespace {
// Not owned: setCurrent only stores the pointer, so it must be reset before the localizer it
// points to is destroyed.
GridLocalizer* g_current = nullptr;

QString unquote(QString v) {
    v = v.trimmed();
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
        v = v.mid(1, v.size() - 2);
    return v;
}
} // namespace

void GridLocalizer::loadFromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo de tradução \"%1\": %2")
                .arg(path, f.errorString())
                .toStdString());
    const QByteArray raw = f.readAll();
    // Written by Windows tools: UTF-8 when it says so, else the ANSI code page.
    QString text;
    if (raw.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(raw.mid(3));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8(raw);
        // The error state is known only after the decoding above has run; bytes that are not valid
        // UTF-8 are then read again as Latin-1.
        if (utf8.hasError())
            text = QString::fromLatin1(raw);
    }
    // Cleared only after the file has been opened, so a failed open leaves the earlier texts in
    // place.
    m_order.clear();
    m_sections.clear();
    m_custom.clear();
    enum { None, Lang, Custom } kind = None;
    int locale = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            bool ok = false;
            locale = name.toInt(&ok);
            if (ok) {
                kind = Lang;
                // A section that appears twice keeps its first position, and its entries merge,
                // the later value winning.
                if (!m_order.contains(locale))
                    m_order.append(locale);
            } else {
                kind =
                    name.compare(QLatin1String("Custom Resource Strings"), Qt::CaseInsensitive) == 0
                        ? Custom
                        : None;
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no equals sign or no name before it. Only the first sign splits, so
        // A=b=c gives the key A and the value b=c.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unquote(line.mid(eq + 1));
        if (kind == Lang)
            m_sections[locale].insert(key, value);
        else if (kind == Custom)
            m_custom.insert(key, value);
    }
}

void GridLocalizer::selectLanguageIndex(int index) {
    if (m_order.isEmpty()) {
        m_activeLocale = 0;
        return;
    }
    // With three languages, index 7 selects the last and -1 the first.
    m_activeLocale = m_order.at(qBound(0, index, int(m_order.size()) - 1));
}

QString GridLocalizer::text(const QString& resourceName, const QString& fallback) const {
    if (!m_active || m_activeLocale == 0)
        return fallback;
    const auto sec = m_sections.constFind(m_activeLocale);
    if (sec != m_sections.constEnd()) {
        const auto it = sec->constFind(resourceName);
        if (it != sec->constEnd())
            return *it;
    }
    return fallback;
}

GridLocalizer* GridLocalizer::current() {
    return g_current;
}

void GridLocalizer::setCurrent(GridLocalizer* localizer) {
    g_current = localizer;
}

} // namespace norva::platform::i18n
