#pragma once

#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <vector>

// Flattens written XML into its elements, so tests can state what was written and where.
struct XmlElement {
    int depth;
    QString ns;
    QString name;
    QString text; // direct text content
    bool nil;
};

inline std::vector<XmlElement> xmlElements(const QString& xml) {
    std::vector<XmlElement> result;
    std::vector<std::size_t> open;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const bool nil = reader.attributes().value(
                                 QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"),
                                 QStringLiteral("nil")) == QStringLiteral("true");
            result.push_back({static_cast<int>(open.size()), reader.namespaceUri().toString(),
                              reader.name().toString(), QString(), nil});
            open.push_back(result.size() - 1);
        } else if (reader.isCharacters() && !open.empty()) {
            result[open.back()].text += reader.text();
        } else if (reader.isEndElement()) {
            open.pop_back();
        }
    }
    if (reader.hasError())
        result.push_back(
            {-1, QString(), QStringLiteral("<parse error>"), reader.errorString(), false});
    return result;
}

// Names of the elements at one depth, in document order.
inline QStringList namesAt(const std::vector<XmlElement>& elements, int depth) {
    QStringList names;
    for (const XmlElement& e : elements) {
        if (e.depth == depth)
            names.append(e.name);
    }
    return names;
}

inline const XmlElement* findElement(const std::vector<XmlElement>& elements, const QString& name) {
    for (const XmlElement& e : elements) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}
