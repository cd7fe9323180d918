#include "tests/support/EditingFixture.h"

#include "platform/dbctrls/ControlGuard.h"
#include "platform/dbctrls/DBCheckBox.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/DBText.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/sql/SqlError.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

using namespace norva::platform::db;
using namespace norva::platform::dbctrls;

namespace {

// Leaving a control for another one of the same window.
void leave(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Typing, unicode included (QTest only knows ASCII keys).
void type(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

class DataControls : public EditingFixture {
protected:
    void SetUp() override {
        EditingFixture::SetUp();
        exec("ALTER TABLE LOCAL ADD COLUMN ATIVO NUMBER(1) DEFAULT 1");
        q.setAfterOpen([](Query& ds) {
            ds.fieldByName(QStringLiteral("CEP")).setEditMask(QStringLiteral("00000\\-000;1;_"));
        });
        ds.setDataSet(&q);
        ControlGuard::setExceptionHandler([this](QObject*) {
            try {
                throw;
            } catch (const std::exception& e) {
                errors << QString::fromUtf8(e.what());
            }
        });
    }
    void TearDown() override {
        ControlGuard::setExceptionHandler({});
        EditingFixture::TearDown();
    }
    DataSource ds;
    QStringList errors;
};

NORVA_EDITING_ON_EVERY_ENGINE(DataControls);

TEST_P(DataControls, EditTypesIntoItsFieldOnLeavingAndThenRunsItsExitHandler) {
    DBEdit edit;
    edit.setObjectName(QStringLiteral("DBEdit1"));
    edit.setDataSource(&ds);
    edit.setDataField(QStringLiteral("NOME"));
    q.open();
    EXPECT_EQ(edit.text(), QStringLiteral("Matriz"));
    EXPECT_EQ(edit.maxLength(), 10); // the column's size

    QString seenOnExit;
    edit.setOnExit([&](QObject* sender) {
        EXPECT_EQ(sender, &edit);
        seenOnExit = f("NOME").asString();
    });
    edit.selectAll();
    type(&edit, QStringLiteral("Sede ção"));
    EXPECT_EQ(q.state(), DataSetState::Edit);                  // typing started the edit
    EXPECT_EQ(f("NOME").asString(), QStringLiteral("Matriz")); // not written yet
    leave(&edit);
    EXPECT_EQ(f("NOME").asString(), QStringLiteral("Sede ção"));
    EXPECT_EQ(seenOnExit, QStringLiteral("Sede ção"));

    // Detached, the handler does not run; the text still reaches the field.
    const DBEdit::ExitHandler kept = edit.onExit();
    edit.setOnExit({});
    seenOnExit.clear();
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("!"));
    edit.updateRecord();
    EXPECT_EQ(f("NOME").asString(), QStringLiteral("Sede ção!"));
    leave(&edit);
    EXPECT_TRUE(seenOnExit.isEmpty());
    edit.setOnExit(kept);

    // Esc gives the field's value back while the text is unwritten.
    QTest::keyClicks(&edit, QStringLiteral("x"));
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), QStringLiteral("Sede ção!"));
    EXPECT_FALSE(edit.isModified());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_P(DataControls, TypingDoesNothingWhenTheDataSourceMayNotStartAnEdit) {
    ds.setAutoEdit(false);
    DBEdit edit;
    edit.setDataSource(&ds);
    edit.setDataField(QStringLiteral("NOME"));
    DBCheckBox box;
    box.setDataSource(&ds);
    box.setDataField(QStringLiteral("ATIVO"));
    q.open();
    QTest::keyClicks(&edit, QStringLiteral("zz"));
    box.click();
    EXPECT_EQ(q.state(), DataSetState::Browse);
    EXPECT_EQ(edit.text(), QStringLiteral("Matriz"));
    EXPECT_TRUE(box.isChecked());
    q.edit(); // the screen starts the edit itself
    edit.end(false);
    QTest::keyClicks(&edit, QStringLiteral("zz"));
    box.click();
    q.post(); // writes what is being typed first
    EXPECT_EQ(f("NOME").asString(), QStringLiteral("Matrizzz"));
    EXPECT_EQ(f("ATIVO").asInteger(), 0);
}

TEST_P(DataControls, MaskedEditStoresLiteralsAndEmptyAsNull) {
    DBEdit edit;
    edit.setDataSource(&ds);
    edit.setDataField(QStringLiteral("CEP"));
    DBText label;
    label.setDataSource(&ds);
    label.setDataField(QStringLiteral("CEP"));
    q.open();
    EXPECT_EQ(edit.inputMask(), QStringLiteral("99999-999;_"));
    EXPECT_EQ(edit.displayText(), QStringLiteral("01001-000"));
    EXPECT_EQ(label.text(), QStringLiteral("01001-000"));

    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    leave(&edit);
    EXPECT_TRUE(f("CEP").isNull()); // never "-"
    EXPECT_TRUE(label.text().isEmpty());

    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("12345678"));
    leave(&edit);
    EXPECT_EQ(f("CEP").asString(), QStringLiteral("12345-678"));
    EXPECT_EQ(label.text(), QStringLiteral("12345-678"));

    // Half a postal code is refused and the field keeps its value.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("123"));
    EXPECT_THROW(edit.updateRecord(), SqlError);
    EXPECT_EQ(f("CEP").asString(), QStringLiteral("12345-678"));
}

TEST_P(DataControls, BadTextOnLeavingIsReportedAndNothingIsWritten) {
    DBEdit edit;
    edit.setDataSource(&ds);
    edit.setDataField(QStringLiteral("VALOR"));
    bool exited = false;
    edit.setOnExit([&](QObject*) { exited = true; });
    q.open();
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("dez reais"));
    leave(&edit);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QLatin1String("VALOR"))) << errors.first().toStdString();
    EXPECT_FALSE(exited);
    EXPECT_EQ(f("VALOR").asFloat(), 10.5);
    EXPECT_THROW(q.post(), SqlError); // the post asks the edit for its text, which fails again
    EXPECT_EQ(q.state(), DataSetState::Edit);
}

TEST_P(DataControls, MemoAndCheckBoxFollowTheCurrentRow) {
    DBMemo memo;
    memo.setDataSource(&ds);
    memo.setDataField(QStringLiteral("OBS"));
    DBCheckBox box;
    box.setDataSource(&ds);
    box.setDataField(QStringLiteral("ATIVO"));
    box.setValueChecked(QStringLiteral("1"));
    box.setValueUnchecked(QStringLiteral("0"));
    q.open();
    q.next();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("nota"));
    EXPECT_TRUE(box.isChecked());
    box.click();
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(q.state(), DataSetState::Edit);
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, QStringLiteral(" longa"));
    q.next(); // moving away posts, with the memo's text
    q.prior();
    EXPECT_EQ(f("OBS").asString(), QStringLiteral("nota longa"));
    EXPECT_EQ(f("ATIVO").asString(), QStringLiteral("0"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("nota longa"));
    q.cancelUpdates();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("nota"));
    EXPECT_TRUE(box.isChecked());
}

} // namespace
