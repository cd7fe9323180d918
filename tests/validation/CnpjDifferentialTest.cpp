// Compares TCheckCGC::IsValid with the CNPJ validator of a Brazilian utilities package from the
// npm registry, on texts generated from a fixed seed. Every known difference between the two is
// named below with its reason; anything else is a fault on one side or the other.
#include "validation/TCheckCGC.h"

#include "tests/support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using norva::validation::TCheckCGC;

namespace {

// How the two answers must relate for one text.
enum class Relation {
    // Same text, same answer.
    Agree,
    // The package accepts separators only between the groups of the usual masks
    // (XX.XXX.XXX/XXXX-XX, blanks between those groups, blanks around the whole); the component
    // ignores blanks, full stops, slashes and hyphens wherever they stand, as it always has. So
    // the text is given to the package without them.
    AgreeWithoutSeparators,
    // Only the blank separates here; the package also takes tabs, line breaks and other white
    // space around a number. The component refuses what the package accepts.
    PackageAlsoTakesOtherWhiteSpace,
    // The component accepts a text with no digit or letter (an empty field is for the screen to
    // judge) and fourteen zeros (both sums are 0); the package rejects both, the zeros as a
    // reserved number.
    ComponentAlsoTakesEmptyAndZeros,
};

struct Case {
    QString text;
    Relation relation;
};

// splitmix64: the same sequence on every machine and library.
class Sequence {
public:
    explicit Sequence(std::uint64_t seed)
        : m_state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::uint64_t m_state;
};

const QString digits = QStringLiteral("0123456789");
const QString alphanumerics = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Check digits by the published weights, written independently of the component.
QString withCheckDigits(const QString& base) {
    auto digit = [](const QString& s) {
        static const int weights[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        const int offset = 13 - static_cast<int>(s.size());
        int sum = 0;
        for (int i = 0; i < s.size(); ++i)
            sum += (s.at(i).unicode() - '0') * weights[offset + i];
        const int r = sum % 11;
        return QChar(u'0' + (r < 2 ? 0 : 11 - r));
    };
    QString s = base;
    s += digit(s);
    s += digit(s);
    return s;
}

QString randomBase(Sequence& seq, bool letters) {
    const QString& pool = letters ? alphanumerics : digits;
    QString base;
    for (int i = 0; i < 12; ++i)
        base += pool.at(seq.below(static_cast<int>(pool.size())));
    return base;
}

QString masked(const QString& s) {
    if (s.size() != 14)
        return s;
    return s.left(2) + u'.' + s.mid(2, 3) + u'.' + s.mid(5, 3) + u'/' + s.mid(8, 4) + u'-' +
           s.mid(12, 2);
}

QString spaced(const QString& s) {
    if (s.size() != 14)
        return s;
    return s.left(2) + u' ' + s.mid(2, 3) + u' ' + s.mid(5, 3) + u' ' + s.mid(8, 4) + u' ' +
           s.mid(12, 2);
}

// The fourteen characters laid out in one of the usual ways, in a random case.
QString layOut(Sequence& seq, QString s) {
    if (seq.chance(30))
        s = s.toLower();
    switch (seq.below(4)) {
    case 0:
        break;
    case 1:
        s = masked(s);
        break;
    case 2:
        s = spaced(s);
        break;
    default:
        s = QString(seq.below(3) + 1, u' ') + masked(s) + QString(seq.below(3), u' ');
        break;
    }
    return s;
}

QString withoutSeparators(const QString& s) {
    QString out;
    for (QChar c : s) {
        if (c != u' ' && c != u'.' && c != u'-' && c != u'/')
            out += c;
    }
    return out;
}

std::vector<Case> generate() {
    Sequence seq(20260731);
    std::vector<Case> cases;
    auto add = [&](const QString& text, Relation relation) {
        const QString bare = withoutSeparators(text);
        if (bare.isEmpty() || bare == QStringLiteral("00000000000000"))
            relation = Relation::ComponentAlsoTakesEmptyAndZeros;
        cases.push_back({text, relation});
    };

    for (const char* text : {"", " ", "   ", "../-", " / ", "00000000000000", "00.000.000/0000-00",
                             "00 000 000 0000 00", "000.000.001-91", "00000000191"})
        add(QString::fromLatin1(text), Relation::Agree);

    for (int i = 0; i < 4000; ++i) {
        const bool letters = seq.chance(60);
        QString number = withCheckDigits(randomBase(seq, letters));
        switch (seq.below(6)) {
        case 0:
        case 1: // valid as generated
            break;
        case 2: { // one character changed
            const int at = seq.below(14);
            const QString& pool = at < 12 && letters ? alphanumerics : digits;
            number[at] = pool.at(seq.below(static_cast<int>(pool.size())));
            break;
        }
        case 3: // a letter among the check digits
            number[12 + seq.below(2)] = alphanumerics.at(10 + seq.below(26));
            break;
        case 4: // one character too few or too many
            if (seq.chance(50))
                number.remove(seq.below(14), 1);
            else
                number.insert(seq.below(15), digits.at(seq.below(10)));
            break;
        default: { // a character that belongs in no CNPJ
            static const QString foreign = QStringLiteral(",_#*+()çÇáÁ:;!?=");
            number.insert(seq.below(15), foreign.at(seq.below(static_cast<int>(foreign.size()))));
            break;
        }
        }
        add(layOut(seq, number), Relation::Agree);
    }

    // Separators where no mask puts them, doubled, or mixed.
    static const QString separators = QStringLiteral(" .-/");
    for (int i = 0; i < 2000; ++i) {
        QString number = withCheckDigits(randomBase(seq, seq.chance(60)));
        if (seq.chance(30))
            number[seq.below(14)] = digits.at(seq.below(10));
        const int count = 1 + seq.below(4);
        for (int k = 0; k < count; ++k)
            number.insert(seq.below(static_cast<int>(number.size()) + 1),
                          separators.at(seq.below(4)));
        add(number, Relation::AgreeWithoutSeparators);
    }

    // Valid numbers with white space other than the blank around them.
    static const QString otherWhiteSpace = QStringLiteral("\t\n\r\f\v\u00a0");
    for (int i = 0; i < 300; ++i) {
        const QString number = masked(withCheckDigits(randomBase(seq, seq.chance(50))));
        const QChar ws = otherWhiteSpace.at(seq.below(static_cast<int>(otherWhiteSpace.size())));
        add(seq.chance(50) ? QString(ws) + number : number + ws,
            Relation::PackageAlsoTakesOtherWhiteSpace);
    }
    return cases;
}

// The package's answers, in order, for the given texts.
std::vector<bool> askPackage(const QStringList& texts) {
    norva::testsupport::TempDir dir;
    const QString input = dir.file(QStringLiteral("cases.json"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << input.toStdString();
    file.write(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
    file.close();

    QProcess node;
    node.start(QStringLiteral(NORVA_NODE), {QStringLiteral(NORVA_CNPJ_REFERENCE_SCRIPT), input});
    const bool finished = node.waitForFinished(120000);
    const QByteArray out = node.readAllStandardOutput();
    if (!finished || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0) {
        ADD_FAILURE() << "node did not answer (is Node.js installed and the fixture run?): "
                      << node.errorString().toStdString() << "\n"
                      << node.readAllStandardError().toStdString();
        return {};
    }
    std::vector<bool> answers;
    for (const QJsonValue& v : QJsonDocument::fromJson(out).array())
        answers.push_back(v.toBool());
    return answers;
}

const char* describe(Relation r) {
    switch (r) {
    case Relation::Agree:
        return "agree";
    case Relation::AgreeWithoutSeparators:
        return "agree without separators";
    case Relation::PackageAlsoTakesOtherWhiteSpace:
        return "package also takes other white space";
    case Relation::ComponentAlsoTakesEmptyAndZeros:
        return "component also takes empty and zeros";
    }
    return "?";
}

TEST(CnpjDifferential, AgreesWithAnIndependentValidatorSaveTheNamedDifferences) {
    // Without the registry (an offline workstation) there is nothing to compare with; under CI
    // the install step has already failed the suite.
    if (!QFileInfo::exists(QStringLiteral(NORVA_CNPJ_REFERENCE_DIR "/node_modules")) &&
        qEnvironmentVariable("CI") != QStringLiteral("true"))
        GTEST_SKIP() << "the CNPJ reference package is not installed (npm registry unreachable)";
    const std::vector<Case> cases = generate();
    QStringList asked;
    for (const Case& c : cases) {
        asked << (c.relation == Relation::AgreeWithoutSeparators ? withoutSeparators(c.text)
                                                                 : c.text);
    }
    const std::vector<bool> theirs = askPackage(asked);
    ASSERT_EQ(theirs.size(), cases.size());

    int mismatches = 0;
    int oursValid = 0;
    int oursValidWithLetters = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const bool ours = TCheckCGC::IsValid(c.text);
        oursValid += ours ? 1 : 0;
        if (ours &&
            withoutSeparators(c.text).contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            ++oursValidWithLetters;

        bool expectedOurs = theirs[i];
        bool expectedTheirs = theirs[i];
        switch (c.relation) {
        case Relation::Agree:
        case Relation::AgreeWithoutSeparators:
            break;
        case Relation::PackageAlsoTakesOtherWhiteSpace:
            expectedOurs = false;
            expectedTheirs = true;
            break;
        case Relation::ComponentAlsoTakesEmptyAndZeros:
            expectedOurs = true;
            expectedTheirs = false;
            break;
        }
        if (ours != expectedOurs || theirs[i] != expectedTheirs) {
            if (++mismatches <= 20) {
                ADD_FAILURE() << "text \"" << c.text.toStdString() << "\" (" << describe(c.relation)
                              << "): component " << ours << ", package " << theirs[i];
            }
        }
    }
    EXPECT_EQ(mismatches, 0);

    // The generator must give both answers plenty of work, letters included.
    EXPECT_GT(oursValid, 1500);
    EXPECT_GT(static_cast<int>(cases.size()) - oursValid, 1500);
    EXPECT_GT(oursValidWithLetters, 500);
}

} // namespace
