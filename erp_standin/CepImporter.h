#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace norva::platform::db {
class Connection;
}

namespace norva::erp_standin {

// Replaces the host's postal-code base with the rows of a file, in one transaction: either the
// whole new base is there or the old one is untouched. The file is read as a stream, one line at
// a time, so its size does not matter. Lines the base cannot take (a malformed postal code, a
// city the host does not know, a state other than the city's, a postal code given twice) are
// left out and reported with their line numbers; the others are taken.
//
// File: UTF-8, one postal code per line, fields separated by ';' (no quoting):
//     cep;logradouro;bairro;ibge;uf
// The postal code with or without its hyphen, the street and the district (either may be empty),
// the city's IBGE code and its state. An optional first line naming the columns is skipped.
class CepImporter {
public:
    struct Refusal {
        qint64 line;
        QString reason;
    };
    struct Result {
        qint64 taken = 0;
        qint64 refused = 0;
        // The first refusals, in line order (at most maxListed()); `refused` counts them all.
        QList<Refusal> refusals;
        // False when no line could be taken: the base was left as it was.
        bool replaced = false;
    };
    // Bytes of the file read so far, and its size.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // On the host's open connection, whatever its engine.
    explicit CepImporter(platform::db::Connection& connection)
        : m_connection(connection) {}

    // Throws std::runtime_error when the file cannot be read or the database refuses the
    // change; the base is then unchanged.
    Result import(const QString& path, const Progress& progress = {}) const;

    static int maxListed() { return 1000; }

private:
    platform::db::Connection& m_connection;
};

} // namespace norva::erp_standin
