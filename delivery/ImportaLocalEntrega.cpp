/*
 * Takes delivery locations from a spreadsheet into the table in two passes over the same file. The
 * check clears the state of earlier runs, turns each line into values or refusals, and ends by
 * keeping the refused lines, the lines marked as default and the location that is the default now.
 * The import relies on what the check kept, so verifica has to run before importa. Both passes
 * send each line through confere, so a line is judged by the same code when it is shown and when
 * it is written. The import works in one transaction, which is rolled back on a cancel, on an
 * exception, or on a refusal when all or nothing is wanted.
 */
#include "delivery/ImportaLocalEntrega.h"

#include "data/DatabaseRoutines.h"
#include "framework/import/ImportReader.h"

#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/db/FieldClass.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>

namespace norva::delivery {

using platform::db::FieldClass;
using platform::db::Query;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// A free function, so that the anonymous helpers and the class share one translation context. The
// context string is part of the lookup key: changing it would leave the existing translations
// unfound.
QString tr(const char* text) {
    return QCoreApplication::translate("ImportaLocalEntrega", text);
}

// The longest text each column holds, as the table defines it; the message, a long text, as long
// as a spreadsheet's cell (0: not text). The number is checked as part of the address.
constexpr int kTamanho[ImportaLocalEntrega::kCampos] = {
    60, 100, 0, 40, 9, 0, 60, framework::ImportReader::kMaxCellLength, 0, 18, 20};

// A cell's text as a reason quotes it: short, and without what a person cannot see.
QString citado(const QString& texto) {
    // The text is cut before the control characters are replaced. The replacement is one character
    // for one, so the length set by the cut still holds.
    QString t = framework::ImportReader::shortened(texto, 60);
    for (QChar& c : t)
        if (c.category() == QChar::Other_Control)
            c = QChar(0xFFFD);
    return t;
}

// A number written in a cell: as the spreadsheet stores it, or as text with a decimal comma (and
// perhaps full stops between thousands) or a decimal point.
std::optional<double> numero(const QVariant& v) {
    // A cell that already holds a number is taken as it is. Going through text would put it under
    // the separator rules below, which are meant for typed text.
    if (v.metaType().id() == QMetaType::Double)
        return v.toDouble();
    QString t = v.toString().trimmed();
    // The comma decides how full stops are read. "1.234,5" has one, so its stops go and it becomes
    // 1234.5; "1.234" has none, so its stop is the decimal point and the result is 1.234, not
    // 1234.
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString comoTexto(const QVariant& v) {
    return framework::ImportReader::cellText(v);
}

// "Sim"/"Não" as the list shows it, 1/0 as the table holds it, and the usual spellings of both.
std::optional<int> comoDefault(const QVariant& v) {
    // An empty cell means "not the default" and is no error. A file without the column gets the
    // same answer, since confere passes a null value for it.
    if (v.isNull())
        return 0;
    // Only exactly 0 and 1 count as numbers here. A 2 or a 0.5 gives no answer, and confere turns
    // that into a refusal instead of rounding it to a yes.
    if (v.metaType().id() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == 0 || d == 1)
            return int(d);
        return std::nullopt;
    }
    // The spellings below are compared with the key and not with the cell's own text, so a new one
    // must be added in the form importTitleKey gives: "nao", not "Não".
    const QString t = framework::importTitleKey(v.toString());
    static const QStringList sim{
        QStringLiteral("1"),  QStringLiteral("sim"),  QStringLiteral("s"),
        QStringLiteral("x"),  QStringLiteral("yes"),  QStringLiteral("y"),
        QStringLiteral("si"), QStringLiteral("true"), QStringLiteral("verdadeiro")};
    static const QStringList nao{
        QStringLiteral(""),   QStringLiteral("0"),     QStringLiteral("nao"),  QStringLiteral("n"),
        QStringLiteral("no"), QStringLiteral("false"), QStringLiteral("falso")};
    if (sim.contains(t))
        return 1;
    if (nao.contains(t))
        return 0;
    return std::nullopt;
}

} // namespace

// Each entry holds the table's column name, the name shown to the user and the other titles
// accepted for it. The entries are placed by enum value, so their positions agree with the column
// map the constructor receives.
QVector<framework::ImportField> ImportaLocalEntrega::campos(const QStringList& titulosDaLista) {
    // Gives the list's title at a position, or no title when the caller passed fewer. The
    // positions are fixed: 0 description, 1 city name, 2 postal code, 3 default.
    const auto lista = [&](int i) {
        return i < titulosDaLista.size() ? QStringList{titulosDaLista.at(i)} : QStringList{};
    };
    QVector<framework::ImportField> c(kCampos);
    c[Descricao] = {QStringLiteral("DESCRICAO_LOCAL"), nomeDoCampo(Descricao),
                    QStringList{QStringLiteral("Local"), QStringLiteral("Descrição"),
                                QStringLiteral("Descrição do local"), QStringLiteral("Nome"),
                                QStringLiteral("Nome do local")} +
                        lista(0)};
    c[Endereco] = {
        QStringLiteral("ENDERECO"),
        nomeDoCampo(Endereco),
        {QStringLiteral("Endereço"), QStringLiteral("Logradouro"), QStringLiteral("Rua")}};
    c[Numero] = {QStringLiteral("NUMERO"),
                 nomeDoCampo(Numero),
                 {QStringLiteral("Nº"), QStringLiteral("Num"), QStringLiteral("Nro"),
                  QStringLiteral("Número do endereço")}};
    c[Bairro] = {QStringLiteral("BAIRRO"), nomeDoCampo(Bairro), {}};
    c[Cep] = {QStringLiteral("CEP"), nomeDoCampo(Cep), lista(2)};
    c[CodigoCidade] = {QStringLiteral("CODIGO_CIDADE"),
                       nomeDoCampo(CodigoCidade),
                       {QStringLiteral("Cód. Cidade"), QStringLiteral("Código Cidade"),
                        QStringLiteral("Código IBGE"), QStringLiteral("IBGE"),
                        QStringLiteral("Código do município"), QStringLiteral("Cód. Município")}};
    c[NomeCidade] = {QStringLiteral("CIDADE"), nomeDoCampo(NomeCidade),
                     QStringList{QStringLiteral("Cidade"), QStringLiteral("Município")} + lista(1)};
    c[Mensagem] = {QStringLiteral("MENSAGEM"), nomeDoCampo(Mensagem), {}};
    c[Default] = {QStringLiteral("LOCAL_DEFAULT"), nomeDoCampo(Default),
                  QStringList{QStringLiteral("SN_DEFAULT"), QStringLiteral("Default"),
                              QStringLiteral("Padrão")} +
                      lista(3)};
    c[Cnpj] = {QStringLiteral("CGC"), nomeDoCampo(Cnpj), {QStringLiteral("CNPJ")}};
    c[InscricaoEstadual] = {QStringLiteral("INSCRICAO_ESTADUAL"),
                            nomeDoCampo(InscricaoEstadual),
                            {QStringLiteral("IE"), QStringLiteral("Inscrição")}};
    return c;
}

// These names appear both as titles to match and in the refusals, so the user reads the same word
// in both places. kCampos is a count and not a field, and gives an empty name.
QString ImportaLocalEntrega::nomeDoCampo(Campo c) {
    switch (c) {
    case Descricao:
        return tr("Local");
    case Endereco:
        return tr("Endereço");
    case Numero:
        return tr("Número");
    case Bairro:
        return tr("Bairro");
    case Cep:
        return tr("CEP");
    case CodigoCidade:
        return tr("Código da cidade");
    case NomeCidade:
        return tr("Cidade");
    case Mensagem:
        return tr("Mensagem");
    case Default:
        return tr("Default");
    case Cnpj:
        return tr("CNPJ");
    case InscricaoEstadual:
        return tr("Inscrição Estadual");
    case kCampos:
        break;
    }
    return {};
}

ImportaLocalEntrega::ImportaLocalEntrega(framework::ImportReader& arquivo, QVector<int> mapa)
    : m_arquivo(arquivo)
    , m_mapa(std::move(mapa)) {
    // The map ends up with exactly one entry per field: missing ones become -1, surplus ones are
    // dropped. The unchecked m_mapa.at(c) calls elsewhere depend on this.
    m_mapa.resize(kCampos, -1);
}

ImportaLocalEntrega::~ImportaLocalEntrega() = default;

void ImportaLocalEntrega::setProgresso(Progresso p, int cadaLinhas) {
    m_progresso = std::move(p);
    // At least 1, because avisa divides by this number; a zero would be a division by zero.
    m_cada = std::max(1, cadaLinhas);
}

bool ImportaLocalEntrega::avisa(qint64 linhas) {
    if (!m_progresso || linhas % m_cada != 0)
        return true;
    return m_progresso(m_arquivo.position(), linhas);
}

// An unmapped field, a row shorter than the mapped column, a null cell and an empty text all give
// a null value. Later steps need to test only isNull to know that nothing was given.
QVariant ImportaLocalEntrega::texto(const framework::ImportRow& linha, Campo c) const {
    const int col = m_mapa.at(c);
    if (col < 0 || col >= linha.cells.size() || linha.cells.at(col).isNull())
        return {};
    const QString t = comoTexto(linha.cells.at(col));
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Finds the city by code or, when the code cell is blank, by name. A null result has two meanings:
// no city was given, or the one given was refused. The caller tells them apart by whether recusas
// grew.
QVariant ImportaLocalEntrega::codigoDaCidade(const framework::ImportRow& linha,
                                             QVector<Recusa>& recusas) {
    const int col = m_mapa.at(CodigoCidade);
    const QVariant celula = col >= 0 && col < linha.cells.size() ? linha.cells.at(col) : QVariant();
    // A code that is filled in decides alone. When it is wrong the line is refused, even if the
    // name beside it would have been found, so the two columns cannot silently disagree with a bad
    // code.
    if (!celula.isNull() && !celula.toString().trimmed().isEmpty()) {
        const std::optional<double> n = numero(celula);
        // The order matters: n is read only after it is known to hold a number. The code must be
        // whole and from 1 to 9999999, so 12.5, 0 and 10000000 are refused, and the conversion to
        // qint64 below loses nothing.
        if (!n || std::floor(*n) != *n || *n <= 0 || *n > 9999999) {
            recusas.append(
                {linha.line, nomeDoCampo(CodigoCidade),
                 tr("\"%1\" não é um código de cidade.").arg(citado(comoTexto(celula)))});
            return {};
        }
        const qint64 codigo = qint64(*n);
        // The answer is kept for missing cities as well as for found ones, so a wrong code
        // repeated over thousands of lines costs one query.
        auto it = m_cidadeExiste.find(codigo);
        if (it == m_cidadeExiste.end())
            it = m_cidadeExiste.insert(codigo,
                                       !RegrasLocalEntrega::nomeDaCidade(double(codigo)).isNull());
        if (!*it) {
            recusas.append({linha.line, nomeDoCampo(CodigoCidade),
                            tr("Cidade %1 não cadastrada.").arg(codigo)});
            return {};
        }
        return double(codigo);
    }
    const QVariant nome = texto(linha, NomeCidade);
    if (nome.isNull())
        return {};
    // A flag of its own, not a test for an empty map, so that a table without cities is not read
    // again for each line. It is set only after the whole table was read.
    if (!m_cidadesLidas) {
        // Every city once, by its name without regard to case or accents: a name that more than
        // one city has (in different states) cannot say which.
        Query q;
        q.setDatabaseName(kDataBase);
        q.setSql({QStringLiteral("SELECT CODIGO, DESCRICAO FROM NORVA_FIN.CIDADE")});
        q.open();
        for (; !q.eof(); q.next()) {
            const QString chave = framework::importTitleKey(q.fieldValue(1).toString());
            const QVariant codigo = q.fieldValue(0).toDouble();
            // A second city with the same key replaces the code by a text, and a third finds that
            // text and keeps it. The type of the value is thus the mark of an ambiguous name.
            const auto existente = m_cidadePorNome.constFind(chave);
            m_cidadePorNome.insert(chave, existente == m_cidadePorNome.cend()
                                              ? codigo
                                              : QVariant(QStringLiteral("?")));
        }
        m_cidadesLidas = true;
    }
    const auto it = m_cidadePorNome.constFind(framework::importTitleKey(nome.toString()));
    if (it == m_cidadePorNome.cend()) {
        recusas.append({linha.line, nomeDoCampo(NomeCidade),
                        tr("Cidade \"%1\" não cadastrada.").arg(citado(nome.toString()))});
        return {};
    }
    // Only a number is a usable code; the text stored for a repeated name ends here and asks the
    // user for the code instead of picking one of the cities.
    if (it->metaType().id() != QMetaType::Double) {
        recusas.append({linha.line, nomeDoCampo(NomeCidade),
                        tr("Há mais de uma cidade \"%1\": informe o código da cidade.")
                            .arg(citado(nome.toString()))});
        return {};
    }
    return *it;
}

// Goes through all the checks without stopping at the first failure, so the user sees what is
// wrong with the line at once. The values are fit to be written only when no refusal was added.
void ImportaLocalEntrega::confere(const framework::ImportRow& linha, Valores& valores,
                                  QVector<Recusa>& recusas) {
    // A control character is nothing a person typed, and NUL would cut the text short on some
    // engines: the line is refused, whatever field it is in.
    for (int c = 0; c < kCampos; ++c) {
        const int col = m_mapa.at(c);
        if (col < 0 || col >= linha.cells.size() ||
            linha.cells.at(col).metaType().id() != QMetaType::QString)
            continue;
        // The character's code goes into the message because the character itself cannot be seen:
        // a tab is reported as 0x09.
        if (const int controle =
                framework::ImportReader::controlCharacter(linha.cells.at(col).toString());
            controle >= 0)
            recusas.append({linha.line, nomeDoCampo(Campo(c)),
                            tr("Caractere de controle no texto (código %1).")
                                .arg(QString::asprintf("0x%02X", controle))});
    }
    // Each of these is assigned on each call, null included. The callers reuse one Valores for the
    // whole file, so a field left alone would keep the text of the line before.
    for (Campo c : {Descricao, Endereco, Numero, Bairro, Mensagem, Cnpj, InscricaoEstadual})
        valores.v[c] = texto(linha, c);
    // The street and its number, when the file keeps them apart, as one address.
    if (!valores.v[Numero].isNull())
        valores.v[Endereco] = valores.v[Endereco].isNull()
                                  ? valores.v[Numero]
                                  : QVariant(valores.v[Endereco].toString() + QStringLiteral(", ") +
                                             valores.v[Numero].toString());
    // Numero is left out because it is already part of Endereco. Text that is too long is refused
    // and not cut, so nothing is lost without the user knowing.
    for (Campo c : {Descricao, Endereco, Bairro, Mensagem, Cnpj, InscricaoEstadual}) {
        if (kTamanho[c] > 0 && valores.v[c].toString().size() > kTamanho[c])
            recusas.append({linha.line, nomeDoCampo(c),
                            tr("Texto com mais de %1 caracteres.").arg(kTamanho[c])});
    }
    if (valores.v[Descricao].isNull())
        recusas.append({linha.line, nomeDoCampo(Descricao), tr("Campo obrigatório sem valor.")});

    // Cleared first, because the assignment below happens only for a valid postal code; otherwise
    // the previous line's code would stay in the reused values.
    valores.v[Cep] = QVariant();
    if (const int col = m_mapa.at(Cep); col >= 0 && col < linha.cells.size()) {
        const QVariant celula = linha.cells.at(col);
        QString cep = comoTexto(celula);
        // A spreadsheet keeps a postal code typed as a number without its leading zero, in a
        // workbook as a number and in CSV as its digits: seven digits, since no postal code
        // begins with two zeros.
        static const QRegularExpression seteDigitos(QStringLiteral("^[0-9]{7}$"));
        // For example 1310100 becomes 01310100, which cepNaMascara then turns into 01310-100.
        // Without the zero the mask, which wants eight digits, would refuse it.
        if (seteDigitos.match(cep).hasMatch())
            cep.prepend(QLatin1Char('0'));
        if (!cep.isEmpty()) {
            if (const auto naMascara = RegrasLocalEntrega::cepNaMascara(cep))
                valores.v[Cep] = *naMascara;
            else
                recusas.append({linha.line, nomeDoCampo(Cep),
                                tr("CEP \"%1\" fora do formato 00000-000.").arg(citado(cep))});
        }
    }

    // The count before and after the lookup shows whether the city was refused. Its null result
    // cannot show this, since a line with no city gives null too.
    const qsizetype antesDaCidade = recusas.size();
    valores.v[CodigoCidade] = codigoDaCidade(linha, recusas);
    const bool cidadeLida = recusas.size() == antesDaCidade;

    const int colDefault = m_mapa.at(Default);
    const QVariant celulaDefault = colDefault >= 0 && colDefault < linha.cells.size()
                                       ? linha.cells.at(colDefault)
                                       : QVariant();
    const std::optional<int> padrao = comoDefault(celulaDefault);
    if (!padrao)
        recusas.append({linha.line, nomeDoCampo(Default),
                        tr("\"%1\" não é Sim nem Não.").arg(citado(comoTexto(celulaDefault)))});
    // An unreadable answer is stored as 0 only to give the field a value; the refusal just added
    // keeps the line from being written.
    valores.v[Default] = padrao.value_or(0);

    // The CNPJ is checked only when the configuration asks for it, and an empty one passes.
    if (m_validaCnpj && !valores.v[Cnpj].isNull() &&
        !RegrasLocalEntrega::cnpjValido(valores.v[Cnpj].toString()))
        recusas.append({linha.line, nomeDoCampo(Cnpj), RegrasLocalEntrega::cnpjInvalido()});

    // The state check only means something once the postal code and the city were read.
    if (cidadeLida) {
        // A postal code that was refused is null by now, and ufDiferente finds no difference for a
        // null code. A bad postal code therefore gives one refusal and not two.
        if (const auto diferente = m_regras.ufDiferente(valores.v[CodigoCidade], valores.v[Cep]))
            recusas.append({linha.line, nomeDoCampo(Cep), diferente->trimmed()});
    }
}

ImportaLocalEntrega::Verificacao ImportaLocalEntrega::verifica() {
    platform::db::Database* db = platform::db::Database::findByAlias(kDataBase);
    if (!db)
        throw std::runtime_error("Data_Base");
    // The check reads the tables as they are at one moment, in a transaction that writes
    // nothing and ends before the check returns, so no transaction stays open while the user
    // is asked anything; within it the engine keeps the lookups of every line prepared.
    db->startTransaction();
    try {
        Verificacao v = confereArquivo();
        db->rollback();
        return v;
    } catch (...) {
        // An error of the rollback is swallowed so that the one that stopped the check reaches the
        // caller. The transaction may already be over by then, hence the test.
        try {
            if (db->inTransaction())
                db->rollback();
        } catch (...) {
        }
        throw;
    }
}

ImportaLocalEntrega::Verificacao ImportaLocalEntrega::confereArquivo() {
    Verificacao v;
    // Read once per pass, so all lines are judged by the same setting even if it changes
    // meanwhile.
    m_validaCnpj = RegrasLocalEntrega::validaCnpj();
    // A check starts from nothing: results left from an earlier run would mix old cities, marked
    // lines and refusals with those of this file.
    m_cidadeExiste.clear();
    m_cidadePorNome.clear();
    m_cidadesLidas = false;
    m_linhasDefault.clear();
    m_recusadas.clear();
    m_outroVisto.reset();
    m_arquivo.rewind();
    framework::ImportRow linha;
    Valores valores;
    QVector<Recusa> daLinha;
    while (m_arquivo.next(linha)) {
        ++v.linhas;
        daLinha.clear();
        confere(linha, valores, daLinha);
        // Only lines good in every other way are counted as marked. A refused line with a "Sim"
        // does not compete for the default.
        if (daLinha.isEmpty()) {
            ++v.boas;
            if (valores.v[Default].toInt() == 1)
                m_linhasDefault << linha.line;
        }
        for (const Recusa& r : std::as_const(daLinha))
            v.recusas.add(r);
        if (!avisa(v.linhas)) {
            v.cancelada = true;
            return v;
        }
    }
    // Only one location is the default: a file that marks more leaves the choice to its author.
    if (m_linhasDefault.size() > 1) {
        const QString motivo = tr("%1 linhas do arquivo estão marcadas como Default; só um local "
                                  "pode ser o Default.")
                                   .arg(m_linhasDefault.size());
        for (qint64 l : std::as_const(m_linhasDefault))
            v.recusas.add(l, nomeDoCampo(Default), motivo);
        // These lines were counted as good when they were read, so they are taken back: with 10
        // good lines of which 3 are marked, 7 remain.
        v.boas -= m_linhasDefault.size();
    } else if (m_linhasDefault.size() == 1) {
        // The new line has no key yet, so -1 stands where the screens give the key of the row
        // being edited. The search is made only when exactly one line wants to be the default, as
        // there is no question to ask otherwise.
        v.outroDefault = RegrasLocalEntrega::outroDefault(-1);
    }
    // Kept for importa: the default seen now is what the user's answer will be about, and the
    // refusals let an all-or-nothing import stop before it starts.
    m_outroVisto = v.outroDefault;
    m_recusadas = v.recusas;
    return v;
}

ImportaLocalEntrega::Resultado ImportaLocalEntrega::importa(bool soAsBoas, bool tiraOutroDefault) {
    Resultado r;
    platform::db::Database* db = platform::db::Database::findByAlias(kDataBase);
    if (!db)
        throw std::runtime_error("Data_Base");
    // The check refused lines and the user wants all or nothing: nothing it is, before a key is
    // taken from the sequence.
    if (!soAsBoas && !m_recusadas.isEmpty()) {
        r.recusas = m_recusadas;
        return r;
    }
    m_validaCnpj = RegrasLocalEntrega::validaCnpj();
    // The check left the reader at the end of the file; the second pass has to begin again at the
    // first line.
    m_arquivo.rewind();

    Query insere;
    insere.setDatabaseName(kDataBase);
    insere.setSql(RegrasLocalEntrega::insertSql());
    const QStringList& colunas = RegrasLocalEntrega::colunas();
    // Runs parallel to RegrasLocalEntrega::colunas() and to kTipo below, ten entries each. A
    // column added, removed or moved there must change here too, or values go into the wrong
    // column. The first entry, kCampos, only fills the place of the key, which does not come from
    // the file.
    static constexpr Campo kDaColuna[] = {kCampos, Descricao,        Endereco, Bairro,
                                          Cep,     CodigoCidade,     Mensagem, Default,
                                          Cnpj,    InscricaoEstadual};
    static constexpr FieldClass kTipo[] = {
        FieldClass::Float,  FieldClass::String, FieldClass::String, FieldClass::String,
        FieldClass::String, FieldClass::Float,  FieldClass::Memo,   FieldClass::Integer,
        FieldClass::String, FieldClass::String};
    QVector<platform::db::Param*> params;
    for (qsizetype i = 0; i < colunas.size(); ++i) {
        // The parameters are looked up by name once and then set by position for each line, which
        // spares a search per column and row. They belong to insere and are valid only as long as
        // it is.
        params << &insere.paramByName(colunas.at(i));
        params.last()->setDataType(kTipo[i]);
    }

    db->startTransaction();
    try {
        framework::ImportRow linha;
        Valores valores;
        QVector<Recusa> recusas;
        qint64 lidas = 0;
        bool defaultTirado = false;
        while (m_arquivo.next(linha)) {
            ++lidas;
            recusas.clear();
            confere(linha, valores, recusas);
            // One line cannot know about the others, so confere does not see this case. The number
            // of marked lines comes from the check, and each of them is refused again here, also
            // when only the good lines are wanted.
            if (recusas.isEmpty() && valores.v[Default].toInt() == 1 && m_linhasDefault.size() > 1)
                recusas.append({linha.line, nomeDoCampo(Default),
                                tr("%1 linhas do arquivo estão marcadas como Default; só um local "
                                   "pode ser o Default.")
                                    .arg(m_linhasDefault.size())});
            if (!recusas.isEmpty()) {
                for (const Recusa& x : std::as_const(recusas))
                    r.recusas.add(x);
                // The first refusal ends an all-or-nothing import. The test after the loop then
                // finds it in r.recusas and rolls back what was already inserted.
                if (!soAsBoas)
                    break;
            } else {
                if (valores.v[Default].toInt() == 1) {
                    // Asked again at the moment of writing, because the user may have taken long
                    // to answer and someone else can have changed the default in between.
                    const auto outro = RegrasLocalEntrega::outroDefault(-1);
                    // Different means one of them exists and the other does not, or both exist
                    // with different keys. The keys are compared only when both are absent or both
                    // present, so the empty m_outroVisto is not read.
                    if (outro.has_value() != m_outroVisto.has_value() ||
                        (outro && outro->sequencial != m_outroVisto->sequencial)) {
                        // The question was about another location: the answer does not hold.
                        r.recusas.add(
                            linha.line, nomeDoCampo(Default),
                            tr("Outro local passou a ser o Default durante a importação (%1).")
                                .arg(outro ? outro->descricao : QString()));
                        if (!soAsBoas)
                            break;
                        continue;
                    }
                    // The user answered No: the line still goes in, but as an ordinary location,
                    // and the present default stays.
                    if (outro && !tiraOutroDefault) {
                        valores.v[Default] = 0;
                    } else if (outro && !defaultTirado) {
                        // Done in the same transaction as the insert, so a later failure or cancel
                        // also gives the default back to the other location.
                        Query tira;
                        tira.setDatabaseName(kDataBase);
                        tira.setSql(RegrasLocalEntrega::tiraDefaultSql());
                        tira.paramByName(QStringLiteral("local")).setDataType(FieldClass::Float);
                        tira.paramByName(QStringLiteral("local")).setValue(outro->sequencial);
                        tira.execSql();
                        defaultTirado = true;
                    }
                }
                // The key is taken only for a line that passed everything, so refused lines use
                // none. The first one is kept for the caller.
                const double chave = data::GetProximoSequencial(RegrasLocalEntrega::kSequencia);
                if (r.importadas == 0)
                    r.primeiraChave = chave;
                params[0]->setValue(chave);
                // Starts at 1 because position 0 is the key, set just above.
                for (qsizetype i = 1; i < params.size(); ++i)
                    params[i]->setValue(valores.v[kDaColuna[i]]);
                insere.execSql();
                ++r.importadas;
            }
            if (!avisa(lidas)) {
                r.cancelada = true;
                break;
            }
        }
        // With soAsBoas the refusals are only reported and the good lines are committed. In the
        // other cases the count goes back to 0, since the rows it counted were undone.
        if (r.cancelada || (!soAsBoas && !r.recusas.isEmpty())) {
            db->rollback();
            r.importadas = 0;
            return r;
        }
        // Still inside the try, so an exception thrown by it takes the same way as a failed
        // commit: rollback, then on to the caller.
        if (m_antesDoCommit)
            m_antesDoCommit();
        // A connection lost under the import took the transaction with it: that is a failure.
        db->ensureConnected();
        db->commit();
    } catch (...) {
        // As in verifica, a second error here must not hide the first, which is the one that tells
        // why the import failed.
        try {
            if (db->inTransaction())
                db->rollback();
        } catch (...) {
        }
        throw;
    }
    return r;
}

} // namespace norva::delivery
