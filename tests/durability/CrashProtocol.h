#pragma once

#include <QString>

// What the crash helper saves and tells its parent. Every column of a location it saves follows
// from the location's key, so the parent can tell a whole row from a torn one.
namespace norva::durabilitytest::crash {

// Lines on the helper's standard output: "pronto <synchronous> <journal_mode>" once the screens
// are up, then "gravado <key>" after each Grava that returned.
inline const char* const kReady = "pronto";
inline const char* const kSaved = "gravado";

inline QString descricao(qint64 key) {
    return QStringLiteral("Local %1").arg(key);
}
inline QString endereco(qint64 key) {
    return QStringLiteral("Rua %1, %2").arg(key).arg(key * 7 % 1000);
}
inline QString bairro(qint64 key) {
    return QStringLiteral("Bairro %1").arg(key % 97);
}
// Long enough that a save writes several database pages, so a save cut in the middle would
// leave a row whose message is cut too.
inline QString mensagem(qint64 key, int pages) {
    return QStringLiteral("Entrega %1; ").arg(key).repeated(pages * 4096 / 16);
}

} // namespace norva::durabilitytest::crash
