#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace norva::failovertest {

// PostgreSQL servers of one test, made and driven by the project's scripts (scripts/pg_cluster.sh
// for one server, scripts/pg_standby_cluster.sh for a primary with a standby), in a folder of
// their own under /tmp that the server user can reach when the test runs as root. Stopped and
// removed when the object goes.
class ScriptedServers {
public:
    explicit ScriptedServers(const char* script)
        : m_script(QStringLiteral(NORVA_SCRIPTS_DIR "/") + QLatin1String(script))
        , m_root(QDir::tempPath() + QStringLiteral("/norva-failover-XXXXXX")) {
        QFile::setPermissions(m_root.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther |
                                                 QFile::ExeOther);
    }
    ~ScriptedServers() {
        if (m_started)
            run(QStringLiteral("stop"));
    }
    ScriptedServers(const ScriptedServers&) = delete;
    ScriptedServers& operator=(const ScriptedServers&) = delete;

    // Starts the servers; how to reach them (the script's last line), or empty with error().
    QString start() {
        const QString out = run(QStringLiteral("start"));
        m_started = true;
        return out.isEmpty() ? out : out.trimmed().split(QLatin1Char('\n')).last();
    }
    // Runs one action of the script; its output, or empty with error() on a failure.
    QString run(const QString& action) {
        QProcess p;
        p.start(QStringLiteral("bash"), {m_script, action, dir()});
        if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit ||
            p.exitCode() != 0) {
            m_error =
                action + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError());
            return {};
        }
        m_error.clear();
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        return out.isEmpty() ? QStringLiteral("\n") : out;
    }
    bool ok(const QString& action) { return !run(action).isEmpty(); }
    const QString& error() const { return m_error; }
    QString dir() const { return m_root.filePath(QStringLiteral("servers")); }

private:
    QString m_script;
    QTemporaryDir m_root;
    bool m_started = false;
    QString m_error;
};

} // namespace norva::failovertest
