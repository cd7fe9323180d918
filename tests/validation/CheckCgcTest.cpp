#include "validation/EditExitHandler.h"
#include "validation/TCheckCGC.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using norva::validation::EditExitHandler;
using norva::validation::TCheckCGC;

namespace {

struct IsValidCase {
    const char* text;
    bool valid;
};

// Texts are UTF-8 so that non-ASCII characters can be listed too.
const IsValidCase isValidCases[] = {
    // No significant character at all: nothing to refuse.
    {"", true},
    {"   ", true},
    {"../-", true},
    // Numeric numbers, with and without punctuation, and with each check digit wrong.
    {"00.000.000/0001-91", true},
    {"00000000000191", true},
    {"00.000.000/0001-92", false},
    {"00.000.000/0001-81", false},
    {"11.222.333/0001-81", true},
    {"11222333000181", true},
    {"11.222.333/0001-80", false},
    {"11.222.333/0002-81", false},
    {"0 0 0 0 0 0 0 0 0 0 0 1 9 1", true},
    {"  11222333/0001-81  ", true},
    // Both sums are 0.
    {"00000000000000", true},
    {"00.000.000/0000-00", true},
    // A CPF is not a CNPJ; other lengths neither.
    {"000.000.001-91", false},
    {"0000000000191", false},
    {"000000000001910", false},
    // Alphanumeric numbers: letters count as their code minus 48, lower case as upper case.
    {"12.ABC.345/01DE-35", true},
    {"12ABC34501DE35", true},
    {"12abc34501de35", true},
    {"12.aBc.345/01dE-35", true},
    {"12.ABC.345/01DE-36", false},
    {"12.ABC.345/01DF-35", false},
    // 5 and K count 5 and 27, 22 apart: swapping them keeps both remainders mod 11.
    {"12.ABC.34K/01DE-35", true},
    {"AAAAAAAAAAAA00", false},
    // The check digits stay digits.
    {"00.000.000/0001-9A", false},
    {"0000000000019a", false},
    // Anything but digits, A to Z, blanks, full stops, slashes and hyphens.
    {"00,000,000/0001-91", false},
    {"00.000.000/0001-91x", false},
    {"00.000.000_0001-91", false},
    {"00.000.000\t0001-91", false},
    {"12ÁBC34501DE35", false},
    {"12ÇBC34501DE35", false},
    {"ABC", false},
    {"١١٢٢٢٣٣٣٠٠٠١٨١", false},
};

TEST(TCheckCGCIsValid, AnswersFromTheCheckDigits) {
    for (const IsValidCase& c : isValidCases) {
        EXPECT_EQ(TCheckCGC::IsValid(QString::fromUtf8(c.text)), c.valid) << "text: " << c.text;
    }
}

TEST(TCheckCGCProperties, CgcValidatesOnlyAChangedText) {
    TCheckCGC check;
    EXPECT_FALSE(check.Valid()) << "nothing validated yet";

    // The empty text is what the component already holds: writing it validates nothing.
    check.SetCGC(QString());
    EXPECT_FALSE(check.Valid());
    // Writing Valid validates the stored (empty) text, whatever the value written.
    check.SetValid(false);
    EXPECT_TRUE(check.Valid());

    check.SetCGC(QStringLiteral("11.222.333/0001-80"));
    EXPECT_EQ(check.CGC(), QStringLiteral("11.222.333/0001-80"));
    EXPECT_FALSE(check.Valid());
    check.SetValid(true);
    EXPECT_FALSE(check.Valid());

    check.SetCGC(QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_TRUE(check.Valid());
    check.SetCGC(QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_TRUE(check.Valid());
}

// A window with the checked edit and a second edit to move the focus to.
class TCheckCGCEdit : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        edit = new QLineEdit(window.get());
        edit->setObjectName(QStringLiteral("DBEdit_CNPJ"));
        other = new QLineEdit(window.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EditExitHandler::setHandler(edit,
                                    [this](QObject* sender) { ownExitSenders.push_back(sender); });
    }

    // Puts the focus in the edit with the text typed, then moves it to the other edit and lets
    // pending events run.
    void leaveWith(const QString& text) {
        edit->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        edit->setText(text);
        edit->deselect();
        other->setFocus(Qt::TabFocusReason);
        // Twice: the check hands the focus back through the event queue.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    std::vector<QObject*> ownExitSenders;
};

TEST_F(TCheckCGCEdit, ValidNumberRunsTheEditsOwnExitHandler) {
    TCheckCGC check;
    std::vector<QObject*> errors;
    check.SetOnError([&](QObject* sender) { errors.push_back(sender); });
    check.SetFocusControl(edit);
    EXPECT_EQ(check.FocusControl(), edit);

    for (const char* text : {"11.222.333/0001-81", "12abc34501de35", ""}) {
        ownExitSenders.clear();
        leaveWith(QString::fromLatin1(text));
        EXPECT_EQ(ownExitSenders, std::vector<QObject*>{edit}) << text;
        EXPECT_TRUE(other->hasFocus()) << text;
    }
    EXPECT_TRUE(errors.empty());
    // Checking the edit leaves the component's own text alone.
    EXPECT_TRUE(check.CGC().isEmpty());
    EXPECT_FALSE(check.Valid());
}

TEST_F(TCheckCGCEdit, InvalidNumberCallsOnErrorAndKeepsTheUserInTheEdit) {
    TCheckCGC check;
    std::vector<QObject*> errors;
    check.SetOnError([&](QObject* sender) { errors.push_back(sender); });
    check.SetFocusControl(edit);

    leaveWith(QStringLiteral("11.222.333/0001-80"));

    EXPECT_EQ(errors, std::vector<QObject*>{edit});
    EXPECT_TRUE(ownExitSenders.empty());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("11.222.333/0001-80"));
    EXPECT_TRUE(check.CGC().isEmpty());
}

TEST_F(TCheckCGCEdit, InvalidNumberWithoutOnErrorStillKeepsTheUserInTheEdit) {
    TCheckCGC check; // beeps: nothing to see offscreen, but nothing else may happen either
    check.SetFocusControl(edit);

    leaveWith(QStringLiteral("12.ABC.345/01DE-3X"));

    EXPECT_TRUE(ownExitSenders.empty());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("12.ABC.345/01DE-3X"));
}

TEST_F(TCheckCGCEdit, DeactivatingTheWindowIsNotLeavingTheEdit) {
    TCheckCGC check;
    int errors = 0;
    check.SetOnError([&](QObject*) { ++errors; });
    check.SetFocusControl(edit);
    edit->setText(QStringLiteral("invalid"));

    for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(edit, &out);
    }
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(ownExitSenders.empty());

    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(errors, 1);
}

TEST_F(TCheckCGCEdit, AttachingTheSameEditAgainKeepsItsOwnHandler) {
    TCheckCGC check;
    check.SetFocusControl(edit);
    check.SetFocusControl(edit);

    leaveWith(QStringLiteral("00000000000191"));
    EXPECT_EQ(ownExitSenders, std::vector<QObject*>{edit});
}

TEST_F(TCheckCGCEdit, DetachingOrMovingGivesTheOwnHandlerBack) {
    TCheckCGC check;
    int errors = 0;
    check.SetOnError([&](QObject*) { ++errors; });
    check.SetFocusControl(edit);

    check.SetFocusControl(other);
    EXPECT_EQ(check.FocusControl(), other);
    leaveWith(QStringLiteral("not a number"));
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(ownExitSenders, std::vector<QObject*>{edit});

    // The other edit had no handler of its own: an invalid text is refused, a valid one passes.
    other->setText(QStringLiteral("99"));
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(other->hasFocus());

    check.SetFocusControl(nullptr);
    EXPECT_EQ(check.FocusControl(), nullptr);
    EXPECT_FALSE(EditExitHandler::handler(other));
    ASSERT_TRUE(EditExitHandler::handler(edit));
}

TEST_F(TCheckCGCEdit, DestroyingTheEditDetachesTheComponent) {
    TCheckCGC check;
    int errors = 0;
    check.SetOnError([&](QObject*) { ++errors; });
    check.SetFocusControl(edit);
    edit->setText(QStringLiteral("invalid"));
    edit->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    QLineEdit* doomed = edit;
    edit = nullptr;
    delete doomed;
    EXPECT_EQ(check.FocusControl(), nullptr);
    // Losing the focus on the way out is not the user leaving the field.
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(ownExitSenders.empty());

    // Another component's removal is not the edit's.
    check.SetFocusControl(other);
    QObject unrelated;
    check.Notification(&unrelated, TCheckCGC::TOperation::opRemove);
    EXPECT_EQ(check.FocusControl(), other);
}

TEST_F(TCheckCGCEdit, DestroyingTheComponentGivesTheOwnHandlerBack) {
    auto check = std::make_unique<TCheckCGC>();
    int errors = 0;
    check->SetOnError([&](QObject*) { ++errors; });
    check->SetFocusControl(edit);
    check.reset();

    // The edit must not call into the component that is gone.
    leaveWith(QStringLiteral("11.222.333/0001-80"));
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(ownExitSenders, std::vector<QObject*>{edit});
}

TEST_F(TCheckCGCEdit, ComponentOwnedByTheFormGoesWithIt) {
    // The usual ownership: the form owns both; whichever goes first, nothing dangles.
    auto* check = new TCheckCGC(window.get());
    check->SetFocusControl(edit);
    QPointer<TCheckCGC> watch(check);
    window.reset();
    EXPECT_TRUE(watch.isNull());
}

} // namespace
