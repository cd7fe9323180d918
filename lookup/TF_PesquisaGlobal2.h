#pragma once

#include "lookup/WordSearchDialog.h"

namespace norva::lookup {

// The word-search pick list, second generation: the caller's statement in a grid, searched with
// B_Pesquisa on a column, an operator and a word, ordered by title clicks. Open returns the
// chosen row's column ResultField, or Null.
class TF_PesquisaGlobal2 : public WordSearchDialog {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    platform::ui::SpeedButton* B_Pesquisa = nullptr;

    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);

    virtual void B_PesquisaClick(QObject* Sender);
    virtual void Localizar1Click(QObject* Sender);

protected:
    QStringList operatorItems() const override;
    void layoutControls() override;
    void retranslateUi() override;
    QWidget* searchButton() const override;
    void doShow() override;
};

} // namespace norva::lookup
