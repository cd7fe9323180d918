#include "errors/TF_Erro.h"

#include "errors/ErroArtwork.h"
#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"

#include "platform/dataset/Query.h"
#include "platform/sql/SqlError.h"
#include "platform/ui/Application.h"
#include "platform/ui/ExceptionText.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>

namespace norva::errors {

using namespace norva::platform::ui;

namespace {

constexpr int kWidth = 479;
constexpr int kHeight = 208;
constexpr int kFooterTop = 156;

void execBlock(const QString& line) {
    platform::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({line});
    query.execSql();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent)
    : Form(parent) {
    setObjectName(QStringLiteral("F_Erro"));
    setBorderStyle(BorderStyle::None);
    setPosition(Position::ScreenCenter);
    setColor(Qt::white);
    setClientSize(kWidth, kHeight);
    setFixedSize(kWidth, kHeight);
    retranslateUi();
}

// The controls exist only once the dialog has been needed; they get their texts then.
void TF_Erro::retranslateUi() {
    setWindowTitle(tr("Mensagem"));
    if (!Image1)
        return;
    SpeedButton1->setText(tr("&OK"));
    Copiarinformaestcnicas1->setText(tr("Copiar informações técnicas"));
    Fechar1->setText(tr("Fechar"));
}

void TF_Erro::changeEvent(QEvent* event) {
    Form::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void TF_Erro::ensureControls() {
    if (Image1)
        return;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);

    SpeedButton1 = new SpeedButton(QStringLiteral("SpeedButton1"), QString(), this);
    SpeedButton1->setGeometry(kWidth - 100 - 18, kFooterTop + 13, 100, 25);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setNavyBold();
    SpeedButton1->setStyleSheet(
        QStringLiteral("QToolButton { color: #000080; background: white; border: 1px solid #1a2e6e;"
                       " border-radius: 3px; }"
                       "QToolButton:hover { background: #e3e9f7; }"
                       "QToolButton:pressed { background: #c9d4ef; }"));

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(28, 50, 53, 57);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(100, 52, 305, 90);
    Memo1->setFixedSize(305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont memoFont = Fonts::msSansSerif();
    memoFont.setPixelSize(13);
    Memo1->setFont(memoFont);
    QPalette mp = Memo1->palette();
    mp.setColor(QPalette::Text, Fonts::navy());
    mp.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(mp);

    PopupMenu1 = new PopupMenu(QStringLiteral("PopupMenu1"), this);
    Copiarinformaestcnicas1 =
        PopupMenu1->addItem(QStringLiteral("Copiarinformaestcnicas1"), QString());
    Fechar1 = PopupMenu1->addItem(QStringLiteral("Fechar1"), QString(),
                                  {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    PopupMenu1->attachTo(Memo1);
    retranslateUi();

    platform::ui::connect(SpeedButton1, &QToolButton::clicked, this,
                          [this] { SpeedButton1Click(SpeedButton1); });
    platform::ui::connect(Fechar1, &QAction::triggered, this,
                          [this] { SpeedButton1Click(Fechar1); });
    platform::ui::connect(Copiarinformaestcnicas1, &QAction::triggered, this,
                          [this] { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); });
}

void TF_Erro::Translate(QObject*, const std::exception& E) {
    ensureControls();
    const QString text = exceptionText(E);
    // Only the server's accounting raises this error; a text that merely contains the marker (our
    // own messages repeat what the user typed) is an ordinary error.
    const auto* server = dynamic_cast<const platform::db::SqlError*>(&E);
    if (server && server->raisedByServer() &&
        text.contains(QLatin1String("CTB_ONLINE"), Qt::CaseSensitive)) {
        showInconsistencies();
        return;
    }
    sMensagemTecnica = text;
    Memo1->setPlainText(userMessage(text));
    Memo1->moveCursor(QTextCursor::Start);
    showModal();
}

QString TF_Erro::userMessage(const QString& errorText) const {
    QString message;
    try {
        platform::db::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(
            {QStringLiteral("select norva.pkg_erro.mensagem_erro(:1) mensagem from dual")});
        query.paramByName(QStringLiteral("1")).setAsString(errorText);
        query.open();
        message = query.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (...) {
        // No way to ask the host (the connection may be what failed): the raw text is still
        // better than a second error nobody handles.
        return errorText;
    }
    if (message.trimmed().isEmpty())
        return errorText;
    // Every kind of line break makes a line of the memo.
    message.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    message.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return message;
}

void TF_Erro::showInconsistencies() {
    execBlock(QStringLiteral("BEGIN") +
              QStringLiteral("  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
              QStringLiteral("END;"));
    QPointer<TF_ProcessarContabilizacaoInconsistencia> list;
    auto dispose = [&list] {
        if (list)
            Application::release(list);
        execBlock(QStringLiteral("BEGIN") +
                  QStringLiteral("  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
                  QStringLiteral("  DELETE NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;") +
                  QStringLiteral("END;"));
    };
    try {
        list = createForm<TF_ProcessarContabilizacaoInconsistencia>();
        if (Application* app = Application::instance())
            app->own(list);
        list->Q_Inconsistencia->close();
        list->Q_Inconsistencia->open();
        list->refresh();
        if (!list->Q_Inconsistencia->isEmpty())
            list->showModal();
    } catch (...) {
        dispose();
        throw;
    }
    dispose();
}

void TF_Erro::SpeedButton1Click(QObject*) {
    setModalResult(ModalResult::Ok);
    if (!isShowingModal())
        close();
}

QString TF_Erro::technicalInformation() {
    ensureControls();
    // The headings stay in Portuguese whatever the screens' language: support reads them.
    const QStringList entries{QStringLiteral("****** Mensagem Exibida ******"),
                              Memo1->toPlainText(), QString(),
                              QStringLiteral("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    for (const QString& entry : entries)
        text += entry + QLatin1Char('\n');
    return text;
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject*) {
    QGuiApplication::clipboard()->setText(technicalInformation());
}

void TF_Erro::ensureArtwork() {
    if (m_artworkReady)
        return;
    m_artworkReady = true;
    Image1->setPixmap(
        ErroArtwork::background(QSize(kWidth, kHeight), QStringLiteral("Mensagem"), kFooterTop));
    Image2->setPixmap(ErroArtwork::icon(QSize(53, 57)));
}

void TF_Erro::setVisible(bool visible) {
    // Before the widget is shown, so the new controls are shown with it.
    if (visible) {
        ensureControls();
        ensureArtwork();
    }
    Form::setVisible(visible);
}

} // namespace norva::errors
