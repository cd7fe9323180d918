#pragma once

#include <QLibrary>
#include <QString>

#include <type_traits>

namespace norva::framework {

// A system library loaded at its first use rather than with the module, and the functions taken
// from it. Once loaded it stays for the life of the process. error() says why it cannot be used
// (not found, or a function missing); empty when every function bound.
class DeferredLibrary {
public:
    DeferredLibrary(const QString& name, const QString& version)
        : m_lib(name, version) {
        if (!m_lib.load())
            m_error = m_lib.errorString();
    }

    template <class Function> void bind(Function& fn, const char* symbol) {
        fn = m_error.isEmpty()
                 ? reinterpret_cast<std::remove_reference_t<Function>>(m_lib.resolve(symbol))
                 : nullptr;
        if (!fn && m_error.isEmpty())
            m_error = QStringLiteral("%1 não tem as funções esperadas").arg(m_lib.fileName());
    }

    QString error() const { return m_error; }

private:
    QLibrary m_lib;
    QString m_error;
};

} // namespace norva::framework
