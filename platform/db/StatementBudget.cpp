#include "platform/db/StatementBudget.h"

#include <atomic>

namespace norva::platform::db {

namespace {

std::atomic<int> g_milliseconds{StatementBudget{}.milliseconds};
std::atomic<qint64> g_tempFileKilobytes{StatementBudget{}.tempFileKilobytes};

} // namespace

StatementBudget StatementBudget::current() {
    StatementBudget b;
    b.milliseconds = g_milliseconds.load();
    b.tempFileKilobytes = g_tempFileKilobytes.load();
    return b;
}

void StatementBudget::set(const StatementBudget& budget) {
    // Nothing unbounded: a budget of zero or less keeps the one in force.
    if (budget.milliseconds > 0)
        g_milliseconds = budget.milliseconds;
    if (budget.tempFileKilobytes > 0)
        g_tempFileKilobytes = budget.tempFileKilobytes;
}

QString StatementBudget::timeMessage() const {
    const int seconds = (milliseconds + 999) / 1000;
    return QStringLiteral("A consulta excedeu o tempo máximo de %1 segundo(s) e foi interrompida. "
                          "Restrinja o critério de seleção e tente novamente.")
        .arg(seconds);
}

QString StatementBudget::spaceMessage() {
    return QStringLiteral("A consulta excedeu o espaço temporário permitido no servidor e foi "
                          "interrompida. Restrinja o critério de seleção e tente novamente.");
}

} // namespace norva::platform::db
