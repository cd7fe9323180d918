#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace norva::erp_standin {

class HostDatabase;

// Fills an empty host database with a demo company: the Brazilian municipalities, some real
// postal codes, a few delivery locations and the company's logo.
class DemoSeeder {
public:
    explicit DemoSeeder(HostDatabase& db)
        : m_db(db) {}

    // Does nothing when a company already exists. `directory` overrides the built-in data files.
    void seedIfEmpty(const QString& directory = {});

    // Rows of a ';'-separated UTF-8 file with a header line (the header is not returned).
    static QList<QStringList> readCsv(const QString& path);

private:
    QString file(const QString& name) const;
    void seedCompanies();
    // The municipalities; gives their IBGE codes.
    QSet<QString> seedCities();
    void seedPostalCodes();
    // Locations whose city is not among `cities` are stored without one.
    void seedLocations(const QSet<QString>& cities);
    // The location's message: its contact and telephone, on lines of their own; null when none.
    static QVariant contactMessage(const QString& contact, const QString& phone);

    HostDatabase& m_db;
    QString m_directory;
};

} // namespace norva::erp_standin
