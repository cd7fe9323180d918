#pragma once

#include "lookup/WordSearchDialog.h"

namespace norva::lookup {

// The word-search pick list, fifth generation: searching is locating (B_Localiza), a locate that
// finds exactly one row picks it at once, ROWID columns are hidden, the caller may give an
// initial ordering, and the operators start with "Iniciado".
class TF_PesquisaGlobal5 : public WordSearchDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    platform::ui::SpeedButton* B_Localiza = nullptr;

    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField = QString());

    virtual void B_LocalizaClick(QObject* Sender);
    virtual void Localizar1Click(QObject* Sender);
    virtual void Word_SearchChange(QObject* Sender);

protected:
    QStringList operatorItems() const override;
    void layoutControls() override;
    QWidget* searchButton() const override;
    bool columnShown(const QString& fieldName) const override;
    void doShow() override;

private:
    // Word-search mode of the current use (the form's tag).
    int m_wordSearchTag = 0;
};

} // namespace norva::lookup
