/*
 * Specialises the shared word-search dialog so that a search is followed by the single-match rule,
 * with ROWID kept out of the columns and an optional initial ordering. Open builds the ordering,
 * calls prepare, adjusts the column box and records the mode that doShow later uses to choose the
 * focus. The locate button and Localizar1 meet in B_LocalizaClick.
 */
#include "lookup/TF_PesquisaGlobal5.h"

#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"

#include <QAction>
#include <QComboBox>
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

QWidget* TF_PesquisaGlobal5::searchButton() const {
    return B_Localiza;
}

// The comparison ignores case, so "rowid" and "RowId" are hidden too.
bool TF_PesquisaGlobal5::columnShown(const QString& fieldName) const {
    return fieldName.toUpper() != QLatin1String("ROWID");
}

void TF_PesquisaGlobal5::layoutControls() {
    B_Localiza = addLocateButton([this](QObject* sender) { B_LocalizaClick(sender); },
                                 [this](QObject* sender) { Localizar1Click(sender); });
    QVBoxLayout* layout = layoutFifthGenerationPanel(6);
    layout->addWidget(DBGrid1, 1);

    platform::ui::connect(Word_Search, &QLineEdit::textChanged, this,
                          [this] { Word_SearchChange(Word_Search); });
}

// An OrderField of " NOME " is trimmed and quoted into one ORDER BY line; a blank one leaves the
// ordering list empty.
QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
    QStringList ordering;
    if (!OrderField.trimmed().isEmpty())
        ordering << QStringLiteral("ORDER BY ") +
                        WordSearchSql::quotedIdentifier(OrderField.trimmed());
    prepare(SQL, ordering, DefaultField, DefaultOperator, Style);
    if (Style == pgWordSearch) {
        // Must follow prepare, which sets up the dialog for this statement. The scan runs from the
        // end and stops at the first hit, so removing an item cannot disturb the indexes still to
        // be visited.
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID")) {
                ComboBox1->removeItem(i);
                break;
            }
        }
    }
    // Set before runModal, because doShow reads it while the dialog is opening.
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

// An empty word disables the button, while a single space counts as text and enables it.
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
