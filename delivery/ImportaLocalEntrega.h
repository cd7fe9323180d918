#pragma once

#include "delivery/RegrasLocalEntrega.h"
#include "framework/import/ImportField.h"
#include "framework/import/ImportRefusalList.h"

#include <QHash>
#include <QSet>
#include <QVector>
#include <functional>
#include <optional>

namespace norva::framework {
class ImportReader;
struct ImportRow;
} // namespace norva::framework

namespace norva::delivery {

// Delivery locations taken in from a spreadsheet, each line checked by the rules the screens save
// by (RegrasLocalEntrega) before anything is written. Two passes over the file: the first only
// reads and checks, so that the refused lines can be shown and the question about the default
// asked with no transaction open; the second checks again and writes every line in one
// transaction, with the keys taken from the sequence as a new row on the screen takes them. A
// refused line (unless only the good ones are wanted), a cancel or any failure rolls the whole
// transaction back: the table stays as it was.
class ImportaLocalEntrega {
public:
    // The fields a column can go into, in the order of the columns of the table; the street's
    // number has no column of its own and goes into the address, after the street.
    enum Campo {
        Descricao,
        Endereco,
        Numero,
        Bairro,
        Cep,
        CodigoCidade,
        NomeCidade,
        Mensagem,
        Default,
        Cnpj,
        InscricaoEstadual,
        kCampos
    };
    // The fields, with the titles that mean each; `titulosDaLista` are the list's own column
    // titles for description, city name, postal code and default (in the list's language), so a
    // file the list exported comes back in whatever language it was exported.
    static QVector<framework::ImportField> campos(const QStringList& titulosDaLista = {});

    using Recusa = framework::ImportRefusal;
    using Recusas = framework::ImportRefusalList;
    // Told how far the reading is (0 to 1) and how many lines were read; false stops the pass.
    using Progresso = std::function<bool(double posicao, qint64 linhas)>;

    struct Verificacao {
        qint64 linhas = 0;
        qint64 boas = 0;
        Recusas recusas;
        // The location that is the default now, when a line of the file would take its place.
        std::optional<RegrasLocalEntrega::OutroDefault> outroDefault;
        bool cancelada = false;
    };
    struct Resultado {
        qint64 importadas = 0;
        double primeiraChave = 0;
        bool cancelada = false;
        // Lines refused while writing (the file or the tables changed since the check).
        Recusas recusas;
    };

    // `mapa`: the file's column for each field (-1 for none), as matchImportColumns gives it.
    ImportaLocalEntrega(framework::ImportReader& arquivo, QVector<int> mapa);
    ~ImportaLocalEntrega();

    void setProgresso(Progresso p, int cadaLinhas = 500);
    // Runs just before the commit; for the tests of a failing commit.
    void setAntesDoCommit(std::function<void()> f) { m_antesDoCommit = std::move(f); }

    // Reads and checks every line; writes nothing.
    Verificacao verifica();
    // Writes the file in one transaction. `soAsBoas`: refused lines are left out instead of
    // undoing everything. `tiraOutroDefault`: the answer to the default question (Yes takes the
    // default from the other location; No imports the line as not the default). Throws the
    // database's error after rolling back.
    Resultado importa(bool soAsBoas, bool tiraOutroDefault);

    static QString nomeDoCampo(Campo c);

private:
    struct Valores {
        QVariant v[kCampos];
    };
    // The check of every line, inside the check's transaction.
    Verificacao confereArquivo();
    // Reads one line into values; appends its refusals.
    void confere(const framework::ImportRow& linha, Valores& valores, QVector<Recusa>& recusas);
    QVariant texto(const framework::ImportRow& linha, Campo c) const;
    QVariant codigoDaCidade(const framework::ImportRow& linha, QVector<Recusa>& recusas);
    bool avisa(qint64 linhas);

    framework::ImportReader& m_arquivo;
    RegrasLocalEntrega m_regras;
    QVector<int> m_mapa;
    Progresso m_progresso;
    int m_cada = 500;
    std::function<void()> m_antesDoCommit;
    bool m_validaCnpj = false;
    // Cities are few: each name and code is looked up once per pass.
    QHash<QString, QVariant> m_cidadePorNome;
    QHash<qint64, bool> m_cidadeExiste;
    bool m_cidadesLidas = false;
    // Lines marked as the default, and the location that was the default, from the check.
    QVector<qint64> m_linhasDefault;
    std::optional<RegrasLocalEntrega::OutroDefault> m_outroVisto;
    Recusas m_recusadas;
};

} // namespace norva::delivery
