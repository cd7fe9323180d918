#pragma once

#include "platform/sql/SqlSemanticRules.h"
#include "platform/sql/SqlToken.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace norva::platform::db {

// Reads the expressions of one statement (a range of tokens) with the server's precedence and
// works out where the engine needs other text for the server's meaning: a function call around
// two operands of an operator, a conversion around a LIKE operand, a literal made a date. The
// result is a list of edits by token, which SqlStatementTranslator applies as it writes the
// statement; the tokens themselves stay as they are. Server constructs that no rule can give
// their meaning are refused with SqlError.
class SqlExpressionRewriter {
public:
    struct Edit {
        QString before;      // written before the token (outer calls first)
        QString after;       // written after it (inner calls' closing first)
        QString replacement; // written instead of the token when `replaced`
        // A copy of another operand, tokens copyFirst..copyLast as translated, written between
        // copyPrefix and the replacement.
        QString copyPrefix;
        int copyFirst = -1;
        int copyLast = -1;
        bool replaced = false;
        bool dropped = false; // written as nothing
    };

    SqlExpressionRewriter(const SqlSemanticRules& rules, QStringView sql,
                          const std::vector<SqlToken>& tokens);

    // Works out the edits for tokens [begin, end). Throws SqlError for a refused construct.
    void run(int begin, int end);
    // One entry per token of the statement, or empty when nothing changes.
    const std::vector<Edit>& edits() const { return m_edits; }

    // The words the expressions are read by (see the .cpp).
    enum class Word : unsigned char;
    // How tightly an operator binds its operands, loosest first, as the server reads them.
    enum class Precedence : unsigned char {
        Any,
        Or,
        And,
        Not,
        Comparison,     // =, <>, LIKE, BETWEEN, IN, IS
        Additive,       // +, -, ||
        Multiplicative, // *, /
    };
    // A binary operator found between two operands: positions of its first and last word.
    struct BinaryOperator {
        enum class Op : unsigned char {
            Concat,
            Add,
            Sub,
            Mul,
            Div,
            Compare,
            Like,
            Between,
            In,
            Is,
            And,
            Or
        };
        Op op = Op::Compare;
        Precedence precedence = Precedence::Any;
        int first = 0;
        int last = 0;
    };

private:
    enum class Kind : unsigned char { None, Name, Call, Number, String, DateString, Other };
    struct Operand {
        int first = -1; // token indices
        int last = -1;
        Kind kind = Kind::None;
        bool valid() const { return first >= 0; }
    };

    Word lookUp(const SqlToken& t) const;
    Word word(int pos) const { return m_words[size_t(pos)]; }
    int token(int pos) const { return m_sig[size_t(pos)]; }
    QStringView text(int pos) const;
    bool isOp(int pos, QStringView op) const;
    // Whether some rule could change, or refuse, what tokens [begin, end) say.
    bool rulesApply(int begin, int end);
    void statementRange(int lo, int hi);
    // An expression of operators binding at least as tightly as `min`.
    Operand expression(int& pos, int hi, Precedence min);
    bool binaryOperator(int pos, int hi, BinaryOperator& found) const;
    Operand rightOperand(const BinaryOperator& op, const Operand& left, int& pos, int hi);
    Operand arithmetic(const BinaryOperator& op, const Operand& left, int& pos, int hi);
    Operand like(const Operand& left, int& pos, int hi, Precedence next);
    Operand between(const Operand& left, int& pos, int hi, Precedence next);
    // One operand: a literal, a parameter, a signed or parenthesised operand, NOT, CASE, a name
    // or a call.
    Operand unary(int& pos, int hi);
    Operand stringLiteral(int& pos);
    Operand signedOperand(int& pos, int hi);
    // An operand a word starts (NOT, CASE, a typed literal), or a refused one; false when the
    // word is read as a name.
    bool wordOperand(int& pos, int hi, Operand& operand);
    Operand caseExpression(int& pos, int hi);
    Operand nameOrCall(int& pos, int hi, Kind kind);
    Operand parenthesised(int& pos, int hi, int open);
    [[noreturn]] void refuse(int pos, const char* what) const;

    Edit& edit(int tokenIndex);
    void wrap(const Operand& left, int opFirst, int opLast, const Operand& right,
              const QString& tpl);
    void wrapOne(const Operand& operand, const QString& tpl);
    void compared(const Operand& a, const Operand& b);
    void dateLiteral(const Operand& column, const Operand& literal);
    void numberLiteral(const Operand& literal);

    const SqlSemanticRules& m_rules;
    QStringView m_sql;
    const std::vector<SqlToken>& m_tokens;
    std::vector<int> m_sig;    // indices of significant tokens
    std::vector<Word> m_words; // the word at each position, looked up once
    std::vector<int> m_match;  // position of the matching parenthesis, per position
    std::vector<int> m_open;
    std::vector<Edit> m_edits;
    int m_depth = 0;
};

} // namespace norva::platform::db
