#pragma once

#include <QString>

#include <memory>

namespace norva::platform::soap {

class XmlDocument;
// Contract objects share XML documents: a holder keeps a reference, never the document itself.
using XmlDocumentRef = std::shared_ptr<const XmlDocument>;

// A well-formed XML document kept as text (for example the schema part of a returned dataset).
class XmlDocument {
public:
    // Null when the text is not a well-formed document with one root element.
    static XmlDocumentRef fromXml(const QString& xml);

    const QString& xml() const { return m_xml; }
    QString rootName() const { return m_rootName; }
    QString rootNamespace() const { return m_rootNamespace; }

private:
    XmlDocument(QString xml, QString rootName, QString rootNamespace);

    QString m_xml;
    QString m_rootName;
    QString m_rootNamespace;
};

} // namespace norva::platform::soap
