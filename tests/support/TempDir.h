#pragma once

#include <QString>
#include <QTemporaryDir>

namespace norva::testsupport {

// A fresh directory per test, removed afterwards; under NORVA_TEST_TMP when it is set.
class TempDir {
public:
    TempDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace norva::testsupport
