/*
 * Checks that an edit mask of the form "mask;save literals;blank" is translated to Qt's input mask
 * syntax, and that text is converted between what the editor shows and what is stored. The middle
 * part decides whether literals such as the hyphen are kept in the stored value.
 */
#include "platform/dataset/EditMask.h"

#include <gtest/gtest.h>

using norva::platform::db::EditMask;

namespace {

TEST(EditMask, TranslatesToQtInputMasks) {
    // The digit codes swap: "0" here is a required digit, which Qt writes as "9", and the optional
    // "9" becomes Qt's "0".
    const struct {
        const char* mask;
        const char* qt;
    } cases[] = {
        {"00000\\-000;1;_", "99999-999;_"},
        {"99/99/0000;0; ", "00/00/9999; "},
        {">LL-0000;1;*", ">AA-9999;*"},
        {"\\A\\9aCc#;1;_", "\\A\\9nXx#;_"}, // literals that Qt would read as mask characters
        {"<>l_0", "!a 9;_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditMask(QString::fromUtf8(c.mask)).qtInputMask(), QString::fromUtf8(c.qt))
            << c.mask;
    EXPECT_TRUE(EditMask(QString()).isEmpty());
}

TEST(EditMask, StoredValuesAndDisplay) {
    const EditMask cep(QStringLiteral("00000\\-000;1;_"));
    EXPECT_TRUE(cep.saveLiterals());
    bool complete = false;
    EXPECT_EQ(cep.storedValue(QStringLiteral("01001-000"), &complete), QStringLiteral("01001-000"));
    EXPECT_TRUE(complete);
    const QString empty = cep.storedValue(QStringLiteral("_____-___"), &complete);
    EXPECT_TRUE(empty.isNull()); // stored as null, never as "-"
    EXPECT_TRUE(complete);
    // Blanks are dropped but the saved hyphen stays, and the missing digits make the entry
    // incomplete.
    EXPECT_EQ(cep.storedValue(QStringLiteral("0100_-___"), &complete), QStringLiteral("0100-"));
    EXPECT_FALSE(complete);
    EXPECT_EQ(cep.format(QStringLiteral("01001-000")), QStringLiteral("01001-000"));
    // Text stored without literals gets them back on display.
    EXPECT_EQ(cep.format(QStringLiteral("01001000")), QStringLiteral("01001-000"));
    EXPECT_EQ(cep.format(QString()), QString());
    EXPECT_EQ(cep.editText(QString()), QStringLiteral("_____-___"));

    const EditMask bare(QStringLiteral("00000\\-000;0;_"));
    EXPECT_EQ(bare.storedValue(QStringLiteral("01001-000")), QStringLiteral("01001000"));
    EXPECT_EQ(bare.format(QStringLiteral("01001000")), QStringLiteral("01001-000"));
}

} // namespace
