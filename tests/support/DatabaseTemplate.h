#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace norva::testsupport {

enum class TestEngine;

// What a test database starts as. EngineDatabase makes it once per test program (SQLite) or once
// per server and fingerprint (PostgreSQL) and copies it for every test, since filling a database
// takes far longer than copying one.
class DatabaseTemplate {
public:
    // Fills an empty database at `location`: an SQLite file, or a PostgreSQL URL.
    using Fill = std::function<void(TestEngine engine, const QString& location)>;

    // `fingerprint` is what the contents are made of (scripts, data files): a template made from
    // other sources (an older build on a long-lived server) is not reused.
    DatabaseTemplate(QString name, std::function<QByteArray()> fingerprint, Fill fill)
        : m_name(std::move(name))
        , m_fingerprint(std::move(fingerprint))
        , m_fill(std::move(fill)) {}

    // The host schema with its own few demo rows (two companies, some cities and postal codes,
    // a user and two delivery locations): all a test of the engines and the dialect needs.
    static const DatabaseTemplate& hostSchema();

    const QString& name() const { return m_name; }
    QByteArray fingerprint() const { return m_fingerprint(); }
    void fill(TestEngine engine, const QString& location) const { m_fill(engine, location); }

private:
    QString m_name;
    std::function<QByteArray()> m_fingerprint;
    Fill m_fill;
};

} // namespace norva::testsupport
