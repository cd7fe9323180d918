#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace norva::delivery {

// The rules a delivery location is saved by, in one place for the screens and the import from a
// spreadsheet: what the detail screen checks as the user types, what the list's query checks
// before a post, and the statements a save writes with. Every check runs its own queries on
// "Data_Base" and keeps nothing between calls.
class RegrasLocalEntrega {
public:
    // An object keeps its lookups of states prepared between calls (for checking many rows).
    RegrasLocalEntrega();
    ~RegrasLocalEntrega();
    RegrasLocalEntrega(const RegrasLocalEntrega&) = delete;
    RegrasLocalEntrega& operator=(const RegrasLocalEntrega&) = delete;

    // The postal code as stored: five digits, a hyphen and three digits.
    static const QString kMascaraCep;
    static const QString kSequencia;

    // The ten columns a save writes, in the order of the update statements.
    static const QStringList& colunas();
    static QStringList insertSql();
    static QStringList modifySql();
    static QStringList deleteSql();
    // Takes the default from a location: parameter "local", its key.
    static QStringList tiraDefaultSql();

    // The location that is the default now, other than `sequencial`.
    struct OutroDefault {
        double sequencial = 0;
        QString descricao;
    };
    static std::optional<OutroDefault> outroDefault(double sequencial);
    // The question asked before the default moves to another location.
    static QString perguntaDefault(const QString& descricaoDoOutro);

    // The message that refuses a city whose state is not the postal code's; nothing when they
    // agree or when there is no postal code.
    std::optional<QString> ufDiferente(const QVariant& codigoCidade, const QVariant& cep);

    // The city's name for its code (null when no city has it).
    static QVariant nomeDaCidade(const QVariant& codigoCidade);

    // Whether the host's configuration switches the CNPJ check on.
    static bool validaCnpj();
    static bool cnpjValido(const QString& texto);
    static QString cnpjInvalido();

    // The postal code as the mask stores it when `texto` fills the mask (with or without its
    // hyphen); nothing otherwise.
    static std::optional<QString> cepNaMascara(const QString& texto);

private:
    struct Consultas;
    std::unique_ptr<Consultas> m_consultas;
};

} // namespace norva::delivery
