/*
 * Chooses where a test's temporary directory goes: under NORVA_TEST_TMP if set, else the system's
 * temporary path.
 */
#include "tests/support/TempDir.h"

#include <QDir>

namespace norva::testsupport {

static QString tempTemplate() {
    const QString root = qEnvironmentVariable("NORVA_TEST_TMP");
    if (root.isEmpty())
        return QDir::tempPath() + QStringLiteral("/norva-test-XXXXXX");
    // The chosen root may not exist yet.
    QDir().mkpath(root);
    return root + QStringLiteral("/norva-test-XXXXXX");
}

TempDir::TempDir()
    : m_dir(tempTemplate()) {}

} // namespace norva::testsupport
