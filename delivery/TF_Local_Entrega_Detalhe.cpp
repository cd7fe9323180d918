#include "delivery/TF_Local_Entrega_Detalhe.h"

#include "delivery/TF_Local_Entrega_Historico.h"

#include "data/DatabaseRoutines.h"
#include "delivery/RegrasLocalEntrega.h"
#include "lookup/LookupGlobals.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "validation/TCheckCGC.h"

#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBCheckBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DBText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/ToolBar.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>

namespace norva::delivery {

using platform::dbctrls::DataSource;
using platform::dbctrls::DBEdit;

namespace {

// Where the controls stand: labels right-aligned in a column on the left, controls beside them.
constexpr int kLabelLeft = 8;
constexpr int kLabelWidth = 116;
constexpr int kControlLeft = kLabelLeft + kLabelWidth + 8;
constexpr int kTop = 12;
constexpr int kRow = 25;
constexpr int kEditHeight = 21;

// The city list: searched by name, the code returned.
const QString kSqlCidade = QStringLiteral(
    "Select codigo \"Código\", descricao \"Cidade\", uf \" UF \" From Norva_Fin.Cidade");
// The postal codes with their street and city: searched by city, the postal code returned.
const QString kSqlCep = QStringLiteral(
    "SELECT /*PRG#1719*/ CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\", C.DESCRICAO \"Cidade\", "
    "C.UF \"Estado\" FROM NORVA_FIN.CEP, NORVA_FIN.CIDADE C WHERE CEP.CODIGO_CIDADE = C.ID_CIDADE");

// The address of one postal code: its street, district and the city (the code screens store).
const QStringList kSqlEnderecoCep{
    QStringLiteral("SELECT CEP.LOGRADOURO, CEP.BAIRRO, C.CODIGO"),
    QStringLiteral("  FROM NORVA_FIN.CEP CEP, NORVA_FIN.CIDADE C"),
    QStringLiteral(" WHERE CEP.CODIGO_CIDADE = C.ID_CIDADE AND CEP.CEP = :cep")};

// The longest start of `text` that fits `size` characters and ends at a word (a single word
// longer than that is cut where it must).
QString cortaNaPalavra(const QString& text, int size) {
    if (size <= 0 || text.size() <= size)
        return text;
    QString cut = text.left(size);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    if (!text.at(size).isSpace()) {
        const qsizetype space = cut.lastIndexOf(QLatin1Char(' '));
        if (space > 0)
            cut.truncate(space);
    }
    return cut.trimmed();
}

bool cepCompleto(const QString& cep) {
    static const QRegularExpression completo(QStringLiteral("^[0-9]{5}-[0-9]{3}$"));
    return completo.match(cep).hasMatch();
}

bool configuracaoLigada(const QString& coluna) {
    const QVariant chave = norva::data::GetConfiguracao(coluna);
    bool numero = false;
    return !chave.isNull() && chave.toDouble(&numero) == 1.0 && numero;
}

} // namespace

TF_Local_Entrega_Detalhe::TF_Local_Entrega_Detalhe(QWidget* parent, DataSource* source)
    : TF_DetailGrid2(parent) {
    setObjectName(QStringLiteral("F_Local_Entrega_Detalhe"));
    buildControls(source);
    buildHistorico();
    retranslateUi();
    layoutControls();
    bindHandlers();
}

TF_Local_Entrega_Detalhe::~TF_Local_Entrega_Detalhe() = default;

QLabel* TF_Local_Entrega_Detalhe::label(const char* name) {
    auto* l = new QLabel(clientArea());
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

DBEdit* TF_Local_Entrega_Detalhe::edit(const char* name, const QString& field, int width,
                                       DataSource* source) {
    auto* e = new DBEdit(clientArea());
    e->setObjectName(QLatin1String(name));
    e->setDataSource(source);
    e->setDataField(field);
    e->setFixedSize(width, kEditHeight);
    return e;
}

void TF_Local_Entrega_Detalhe::buildControls(DataSource* source) {
    // The form's own text colour is the tool bar's white; the fields read in black.
    QPalette dark = clientArea()->palette();
    dark.setColor(QPalette::WindowText, Qt::black);
    clientArea()->setPalette(dark);
    Label1 = label("Label1");
    Label2 = label("Label2");
    Label3 = label("Label3");
    Label4 = label("Label4");
    Label6 = label("Label6");
    DBCheckBox1 = new platform::dbctrls::DBCheckBox(clientArea());
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setDataSource(source);
    DBCheckBox1->setDataField(QStringLiteral("LOCAL_DEFAULT"));
    DBCheckBox1->setValueChecked(QStringLiteral("1"));
    DBCheckBox1->setValueUnchecked(QStringLiteral("0"));
    DBEdit1 = edit("DBEdit1", QStringLiteral("DESCRICAO_LOCAL"), 300, source);
    DBEdit2 = edit("DBEdit2", QStringLiteral("ENDERECO"), 300, source);
    DBEdit3 = edit("DBEdit3", QStringLiteral("BAIRRO"), 149, source);
    DBEdit4 = edit("DBEdit4", QStringLiteral("CEP"), 121, source);
    DBMemo1 = new platform::dbctrls::DBMemo(clientArea());
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setDataSource(source);
    DBMemo1->setDataField(QStringLiteral("MENSAGEM"));
    DBMemo1->setFixedSize(385, 113);
    Label5 = label("Label5");
    DBEdit5 = edit("DBEdit5", QStringLiteral("CODIGO_CIDADE"), 54, source);
    b_cidade = new platform::ui::SpeedButton(QStringLiteral("b_cidade"), QStringLiteral("..."),
                                             clientArea());
    b_cidade->setFixedSize(20, 20);
    b_cidade->setAutoRaise(true);
    DBText1 = new platform::dbctrls::DBText(clientArea());
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setDataSource(source);
    DBText1->setDataField(QStringLiteral("CIDADE"));
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);
    QPalette navy = DBText1->palette();
    navy.setColor(QPalette::WindowText, platform::ui::Fonts::navy());
    DBText1->setPalette(navy);
    Label7 = label("Label7");
    Label8 = label("Label8");
    DBEdit6 = edit("DBEdit6", QStringLiteral("CGC"), 121, source);
    DBEdit7 = edit("DBEdit7", QStringLiteral("INSCRICAO_ESTADUAL"), 121, source);
    CheckCGC1 = new validation::TCheckCGC(this);
    CheckCGC1->setObjectName(QStringLiteral("CheckCGC1"));
    CheckCGC1->SetValid(true); // the empty text, validated: true until a number is given
    b_uf =
        new platform::ui::SpeedButton(QStringLiteral("b_uf"), QStringLiteral("..."), clientArea());
    b_uf->setFixedSize(21, 21);
    b_uf->setAutoRaise(true);
    StatusCep = new QLabel(clientArea());
    StatusCep->setObjectName(QStringLiteral("StatusCep"));
    // A note longer than the row goes on below it, beside the narrow edits under the CEP.
    StatusCep->setWordWrap(true);
    StatusCep->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TF_Local_Entrega_Detalhe::buildHistorico() {
    B_Historico = new platform::ui::SpeedButton(QStringLiteral("B_Historico"), QString(), ToolBar1);
    B_Historico->setFixedSize(76, 26);
    B_Historico->setNavyBold();
    ToolBar1->addControl(B_Historico);
    N2 = PopupMenu1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    // Ctrl+H: free on this screen and on the list (Ins, Alt+Enter, Ctrl+Del, Ctrl+F, Ctrl+P,
    // Ctrl+S, Alt+F4, Esc, F3).
    Historico1 = PopupMenu1->addItem(QStringLiteral("Historico1"), QString(),
                                     {QKeySequence(Qt::CTRL | Qt::Key_H)});
    platform::ui::connect(B_Historico, &QAbstractButton::clicked, this,
                          [this] { B_HistoricoClick(B_Historico); });
    platform::ui::connect(Historico1, &QAction::triggered, this,
                          [this] { Historico1Click(Historico1); });
}

void TF_Local_Entrega_Detalhe::retranslateUi() {
    setWindowTitle(tr("Detalhes do Local de Entrega"));
    Label1->setText(tr("Local"));
    Label2->setText(tr("Endereço"));
    Label3->setText(tr("Bairro"));
    Label4->setText(tr("CEP"));
    Label6->setText(tr("Mensagem"));
    DBCheckBox1->setText(tr("Default"));
    Label5->setText(tr("Cidade"));
    b_cidade->setHint(tr("Pesquisa a cidade (F3)"));
    Label7->setText(tr("CNPJ"));
    Label8->setText(tr("Inscrição Estadual"));
    b_uf->setHint(tr("Pesquisa o CEP pela cidade"));
    B_Historico->setText(tr("&Histórico"));
    B_Historico->setHint(tr("Quem alterou o local, quando, e o que era antes"), true);
    Historico1->setText(tr("&Histórico"));
}

void TF_Local_Entrega_Detalhe::changeEvent(QEvent* event) {
    TF_DetailGrid2::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    retranslateUi();
    // The check box sits right-aligned under the labels: its width follows its caption.
    DBCheckBox1->adjustSize();
    DBCheckBox1->move(kLabelLeft + kLabelWidth - DBCheckBox1->width(), DBCheckBox1->y());
}

void TF_Local_Entrega_Detalhe::layoutControls() {
    setClientSize(width(), 347);
    // Top to bottom: Local, Endereço, Bairro, Cidade, CEP, CNPJ, Inscrição Estadual, Mensagem.
    const struct {
        QLabel* label;
        QWidget* control;
    } rows[] = {{Label1, DBEdit1}, {Label2, DBEdit2}, {Label3, DBEdit3}, {Label5, DBEdit5},
                {Label4, DBEdit4}, {Label7, DBEdit6}, {Label8, DBEdit7}, {Label6, DBMemo1}};
    int y = kTop;
    for (const auto& r : rows) {
        r.control->move(kControlLeft, y);
        r.label->setGeometry(kLabelLeft, y, kLabelWidth, kEditHeight);
        y += kRow;
    }
    const int middle = (kEditHeight - 20) / 2;
    b_cidade->move(DBEdit5->x() + DBEdit5->width() + 3, DBEdit5->y() + middle);
    DBText1->setGeometry(b_cidade->x() + b_cidade->width() + 8, DBEdit5->y(),
                         DBMemo1->x() + DBMemo1->width() - b_cidade->x() - b_cidade->width() - 8,
                         kEditHeight);
    b_uf->move(DBEdit4->x() + DBEdit4->width() + 3, DBEdit4->y());
    StatusCep->setGeometry(b_uf->x() + b_uf->width() + 8, DBEdit4->y() + 3,
                           DBMemo1->x() + DBMemo1->width() - b_uf->x() - b_uf->width() - 8,
                           kRow + kEditHeight - 3);
    // "Default" closes the form, under the memo's label, level with the memo's last line.
    DBCheckBox1->adjustSize();
    DBCheckBox1->move(kLabelLeft + kLabelWidth - DBCheckBox1->width(),
                      DBMemo1->y() + DBMemo1->height() - DBCheckBox1->height());
    // Tab order: the fields in reading order, then the check box; the tool bar comes last.
    QWidget* order[] = {DBEdit1, DBEdit2, DBEdit3, DBEdit5,    DBEdit4,
                        DBEdit6, DBEdit7, DBMemo1, DBCheckBox1};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TF_Local_Entrega_Detalhe::bindHandlers() {
    platform::ui::connect(b_cidade, &QAbstractButton::clicked, this,
                          [this] { b_cidadeClick(b_cidade); });
    platform::ui::connect(b_uf, &QAbstractButton::clicked, this, [this] { b_ufClick(b_uf); });
    DBEdit5->setOnKeyDown([this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        DBEdit5KeyDown(sender, key, shift);
    });
    DBEdit5->setOnExit([this](QObject* sender) { DBEdit5Exit(sender); });
    DBEdit6->setOnExit([this](QObject* sender) { DBEdit6Exit(sender); });
    DBEdit4->setOnExit([this](QObject* sender) { DBEdit4Exit(sender); });
}

void TF_Local_Entrega_Detalhe::FormShow(QObject* Sender) {
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow(Sender);
}

void TF_Local_Entrega_Detalhe::FormClose(QObject* Sender, platform::ui::CloseAction& Action) {
    TF_DetailGrid2::FormClose(Sender, Action);
    if (Action == platform::ui::CloseAction::None || !MainTable)
        return;
    // The list shows the rows as stored, the default taken from another location included.
    MainTable->close();
    MainTable->open();
}

void TF_Local_Entrega_Detalhe::b_cidadeClick(QObject*) {
    DBEdit5->setFocus(Qt::OtherFocusReason);
    const QVariant codigo =
        lookup::F_PesquisaGlobal2->Open(kSqlCidade, 1, 2, 1, lookup::pgWordSearch);
    if (codigo.isNull())
        return;
    MainTable->fieldByName(QStringLiteral("Codigo_Cidade")).setValue(codigo);
    DBEdit5Exit(b_cidade);
}

void TF_Local_Entrega_Detalhe::DBEdit5KeyDown(QObject*, int& Key, Qt::KeyboardModifiers) {
    if (Key == Qt::Key_F3)
        b_cidade->click();
}

void TF_Local_Entrega_Detalhe::DBEdit5Exit(QObject*) {
    if (!MainTable || !MainTable->editing())
        return; // a row being viewed only is not filled in
    MainTable->fieldByName(QStringLiteral("Cidade"))
        .setValue(RegrasLocalEntrega::nomeDaCidade(
            MainTable->fieldByName(QStringLiteral("Codigo_Cidade")).value()));
}

void TF_Local_Entrega_Detalhe::b_ufClick(QObject*) {
    DBEdit4->setFocus(Qt::OtherFocusReason);
    const QVariant cep = lookup::F_PesquisaGlobal2->Open(kSqlCep, 1, 3, 1, lookup::pgWordSearch);
    if (cep.isNull())
        return;
    MainTable->fieldByName(QStringLiteral("CEP")).setValue(cep);
}

bool TF_Local_Entrega_Detalhe::preencheEnderecoLigado() const {
    return configuracaoLigada(QStringLiteral("preencher_endereco_cep"));
}

void TF_Local_Entrega_Detalhe::DBEdit4Exit(QObject*) {
    StatusCep->clear();
    if (!MainTable || !MainTable->editing() || !preencheEnderecoLigado())
        return;
    const QString cep = MainTable->fieldByName(QStringLiteral("CEP")).asString();
    if (!cepCompleto(cep))
        return;
    platform::db::Query endereco;
    endereco.setDatabaseName(QStringLiteral("Data_Base"));
    endereco.setSql(kSqlEnderecoCep);
    endereco.paramByName(QStringLiteral("cep")).setAsString(cep);
    endereco.open();
    if (endereco.eof()) {
        StatusCep->setText(tr("CEP %1 não encontrado na base de CEPs.").arg(cep));
        return;
    }
    // What the base says against what the row holds: an empty field is filled, one that already
    // says the same is left as typed (a street followed by its number included), and one that
    // says something else is replaced only when the user agrees. A text longer than its field
    // (the base's districts run to 60 characters, the location's to 40) is cut at a word, and
    // the screen says so: every field is filled, never only those before the long one.
    struct Campo {
        platform::db::Field* field;
        QVariant base;
        bool typed; // holds a value of its own, different from the base's
        QString rotulo;
        bool cortado; // the base's text was cut to fit
    };
    const auto mesmoTexto = [](const QString& typed, const QString& base, bool prefix) {
        return prefix ? typed.startsWith(base, Qt::CaseInsensitive)
                      : typed.compare(base, Qt::CaseInsensitive) == 0;
    };
    QList<Campo> campos;
    const auto compara = [&](const QString& nome, QVariant base, bool prefix,
                             const QString& rotulo) {
        platform::db::Field& f = MainTable->fieldByName(nome);
        if (base.isNull() || base.toString().trimmed().isEmpty())
            return; // the base has nothing to give
        const bool texto = f.fieldClass() == platform::db::FieldClass::String ||
                           f.fieldClass() == platform::db::FieldClass::Memo;
        bool cortado = false;
        if (texto) {
            const QString inteiro = base.toString().trimmed();
            base = cortaNaPalavra(inteiro, f.size());
            cortado = base.toString() != inteiro;
        }
        const QString atual = f.asString().trimmed();
        if (atual.isEmpty()) {
            campos.append({&f, base, false, rotulo, cortado});
            return;
        }
        const bool igual =
            texto ? mesmoTexto(atual, base.toString(), prefix) : f.asFloat() == base.toDouble();
        if (!igual)
            campos.append({&f, base, true, rotulo, cortado});
    };
    compara(QStringLiteral("ENDERECO"), endereco.field(0).value(), true, tr("Endereço"));
    compara(QStringLiteral("BAIRRO"), endereco.field(1).value(), false, tr("Bairro"));
    compara(QStringLiteral("CODIGO_CIDADE"), endereco.field(2).value(), false, tr("Cidade"));
    const QString linha =
        MainTable->fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).asString() +
        QLatin1Char('|') + cep;
    bool substitui = false;
    for (const Campo& c : std::as_const(campos))
        if (c.typed) {
            if (linha == m_cepRecusado)
                break;
            // The question shows what the address would become.
            QStringList novo;
            for (const Campo& n : std::as_const(campos)) {
                const bool cidade = n.field->fieldName().compare(QLatin1String("CODIGO_CIDADE"),
                                                                 Qt::CaseInsensitive) == 0;
                novo << n.rotulo + QStringLiteral(": ") +
                            (cidade
                                 ? RegrasLocalEntrega::nomeDaCidade(n.base).toString() +
                                       QStringLiteral(" (") + n.base.toString() + QLatin1Char(')')
                                 : n.base.toString());
            }
            substitui =
                platform::ui::Messages::confirm(
                    tr("Substituir o endereço pelo do CEP %1?").arg(cep) + QStringLiteral("\n\n") +
                    novo.join(QLatin1Char('\n'))) == platform::ui::MessageResult::Yes;
            m_cepRecusado = substitui ? QString() : linha;
            break;
        }
    // All or nothing: a value a field refuses puts back the ones set before it.
    QList<std::pair<platform::db::Field*, QVariant>> antes;
    QStringList cortados;
    bool cidade = false;
    try {
        for (const Campo& c : std::as_const(campos)) {
            if (c.typed && !substitui)
                continue;
            antes.append({c.field, c.field->value()});
            c.field->setValue(c.base);
            if (c.cortado)
                cortados << c.rotulo;
            cidade = cidade || c.field->fieldName().compare(QLatin1String("CODIGO_CIDADE"),
                                                            Qt::CaseInsensitive) == 0;
        }
    } catch (...) {
        for (auto it = antes.crbegin(); it != antes.crend(); ++it)
            it->first->setValue(it->second);
        throw;
    }
    if (cidade)
        DBEdit5Exit(DBEdit4);
    if (!cortados.isEmpty())
        StatusCep->setText(tr("%1 do CEP cortado no fim de uma palavra para caber no campo.")
                               .arg(cortados.join(QStringLiteral(", "))));
}

void TF_Local_Entrega_Detalhe::DBEdit6Exit(QObject*) {
    if (!RegrasLocalEntrega::validaCnpj())
        return;
    const QString texto = DBEdit6->text();
    if (texto.isEmpty())
        return;
    CheckCGC1->SetCGC(texto);
    if (!CheckCGC1->Valid()) {
        platform::ui::Messages::error(RegrasLocalEntrega::cnpjInvalido());
        DBEdit6->setFocus(Qt::OtherFocusReason);
    }
}

void TF_Local_Entrega_Detalhe::FormActivate(QObject* Sender) {
    TF_DetailGrid2::FormActivate(Sender);
    historicoSempreDisponivel();
}

void TF_Local_Entrega_Detalhe::showEvent(QShowEvent* event) {
    // The base may switch to read-only when shown, before any activation.
    TF_DetailGrid2::showEvent(event);
    historicoSempreDisponivel();
}

void TF_Local_Entrega_Detalhe::historicoSempreDisponivel() {
    B_Historico->setEnabled(true);
    Historico1->setEnabled(true);
}

void TF_Local_Entrega_Detalhe::B_HistoricoClick(QObject*) {
    if (!MainTable || !MainTable->active())
        return;
    const platform::db::Field& chave =
        MainTable->fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA"));
    if (chave.isNull())
        return;
    auto* historico = platform::ui::createForm<TF_Local_Entrega_Historico>(
        this, chave.value(), MainTable->fieldByName(QStringLiteral("DESCRICAO_LOCAL")).asString());
    struct Destroi {
        TF_Local_Entrega_Historico* form;
        ~Destroi() { platform::ui::destroyForm(form); }
    } destroi{historico};
    historico->showModal();
}

void TF_Local_Entrega_Detalhe::Historico1Click(QObject*) {
    Q_EMIT B_Historico->clicked(false);
}

} // namespace norva::delivery
