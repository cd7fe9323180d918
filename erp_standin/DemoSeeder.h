#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

    HostDatabase& m_db;
    QString m_directory;
};
