/*
 * Reads XML text through once to check that it is well formed and to learn its root's name and
 * namespace, keeping the text itself as given.
 */
#include "platform/soap/XmlDocument.h"

#include <QXmlStreamReader>

namespace norva::platform::soap {

XmlDocument::XmlDocument(QString xml, QString rootName, QString rootNamespace)
    : m_xml(std::move(xml))
    , m_rootName(std::move(rootName))
    , m_rootNamespace(std::move(rootNamespace)) {}

XmlDocumentRef XmlDocument::fromXml(const QString& xml) {
    QXmlStreamReader reader(xml);
    QString rootName;
    QString rootNamespace;
    int depth = 0;
    int roots = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Only an element opened at depth 0 is a root.
            if (depth == 0) {
                ++roots;
                rootName = reader.name().toString();
                rootNamespace = reader.namespaceUri().toString();
            }
            ++depth;
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    // Tested after the whole text is read; malformed text or text without a root gives null.
    if (reader.hasError() || roots != 1)
        return nullptr;
    return XmlDocumentRef(new XmlDocument(xml, rootName, rootNamespace));
}

} // namespace norva::platform::soap
