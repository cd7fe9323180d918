#include "lookup/TF_PesquisaGlobal5.h"

#include "lookup/EnterKeyRoute.h"

#include "platform/db/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace norva::lookup {

using namespace norva::platform::ui;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : WordSearchDialog(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setPosition(Position::Designed);
    setClientSize(540, 438);
}

QStringList TF_PesquisaGlobal5::operatorItems() const {
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

void TF_PesquisaGlobal5::retranslateUi() {
    WordSearchDialog::retranslateUi();
    if (!B_Localiza)
        return;
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setHint(tr("Localiza um registro"), false);
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("Localizar"));
}

QWidget* TF_PesquisaGlobal5::searchButton() const {
    return B_Localiza;
}

bool TF_PesquisaGlobal5::columnShown(const QString& fieldName) const {
    return fieldName.toUpper() != QLatin1String("ROWID");
}

void TF_PesquisaGlobal5::layoutControls() {
    B_Localiza = new SpeedButton(QStringLiteral("B_Localiza"), QString(), ToolBar1);
    B_Localiza->setNavyBold();
    B_Localiza->setEnabled(false);
    ToolBar1->addControl(B_Localiza);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1->setFixedHeight(32);
    layout->addWidget(ToolBar1);
    auto* panel = new QGridLayout(Panel1);
    panel->setContentsMargins(8, 6, 8, 6);
    panel->setHorizontalSpacing(6);
    panel->setVerticalSpacing(2);
    panel->addWidget(ComboBox1, 0, 0);
    panel->addWidget(ComboBox2, 0, 1);
    panel->addWidget(Word_Search, 1, 0, 1, 2);
    panel->addWidget(RadioMaiuscula, 0, 2);
    panel->addWidget(RadioMinuscula, 1, 2);
    panel->addWidget(RadioIdentico, 2, 2);
    panel->setColumnStretch(0, 3);
    panel->setColumnStretch(1, 2);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    // Enter in the word box locates and goes to the grid; in the combo boxes it confirms.
    Localizar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Localizar1->setShortcutContext(Qt::WidgetShortcut);
    auto* route = new EnterKeyRoute(Localizar1, this);
    route->watch(Word_Search);

    platform::ui::connect(B_Localiza, &QToolButton::clicked, this,
                          [this] { B_LocalizaClick(B_Localiza); });
    platform::ui::connect(Pesquisar1, &QAction::triggered, this,
                          [this] { B_LocalizaClick(Pesquisar1); });
    platform::ui::connect(Localizar1, &QAction::triggered, this,
                          [this] { Localizar1Click(Localizar1); });
    platform::ui::connect(Word_Search, &QLineEdit::textChanged, this,
                          [this] { Word_SearchChange(Word_Search); });
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
    QStringList ordering;
    if (!OrderField.trimmed().isEmpty())
        ordering << QStringLiteral("ORDER BY ") +
                        WordSearchSql::quotedIdentifier(OrderField.trimmed());
    prepare(SQL, ordering, DefaultField, DefaultOperator, Style);
    if (Style == pgWordSearch) {
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                ComboBox1->removeItem(i);
                break;
            }
        }
    }
    m_wordSearchTag = Style == pgWordSearch ? 1 : 0;
    return runModal(ResultField);
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject*) {
    runSearch();
    applySingleMatchRule(B_Localiza);
}

void TF_PesquisaGlobal5::Localizar1Click(QObject*) {
    B_LocalizaClick(Localizar1);
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Word_SearchChange(QObject*) {
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::doShow() {
    if (m_wordSearchTag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

} // namespace norva::lookup
