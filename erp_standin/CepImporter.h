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
// city the host does not know, a state other than the city's, a postal code given twice, a
// control character, text in no encoding) are reported with their line numbers. A file with
// refused lines leaves the base as it was, unless the refusals are accepted: then the other
// lines replace it.
//
// File: one postal code per line, fields separated by ';' (no quoting):
//     cep;logradouro;bairro;ibge;uf
// The postal code with or without its hyphen, the street and the district (either may be empty),
// the city's IBGE code and its state. An optional first line naming the columns is skipped. The
// text is UTF-8 (with or without a byte-order mark) or, as spreadsheets and older systems save
// it, Windows-1252: the first line that is not plain ASCII tells which.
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
        // False when the base was left as it was: no line could be taken, or lines were refused
        // and the refusals were not accepted.
        bool replaced = false;
        // How the file's text was read: "UTF-8" or "Windows-1252" (empty when it was all ASCII).
        QString encoding;
    };
    // Bytes of the file read so far, and its size.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    // On the host's open connection, whatever its engine.
    explicit CepImporter(platform::db::Connection& connection)
        : m_connection(connection) {}

    // Throws std::runtime_error when the file cannot be read or the database refuses the
    // change; the base is then unchanged.
    Result import(const QString& path, const Progress& progress = {}) const;

    // The base is replaced by the good lines even when others were refused.
    void setAcceptRefusals(bool accept) { m_acceptRefusals = accept; }

    static int maxListed() { return 1000; }

private:
    platform::db::Connection& m_connection;
    bool m_acceptRefusals = false;
};

} // namespace norva::erp_standin
