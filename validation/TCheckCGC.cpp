#include "validation/TCheckCGC.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace norva::validation {

namespace {

// Weights of the twelve (first digit) and thirteen (second digit) leading characters. They are
// the complements to 11 of the published weights, so (sum mod 11) mod 10 is the check digit
// straight away: a published remainder of 0 or 1 gives 0, any other remainder r gives 11 - r.
constexpr int firstWeights[12] = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr int secondWeights[13] = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};

constexpr int cnpjLength = 14;
constexpr int baseLength = 12;

bool isSeparator(QChar c) {
    return c == u' ' || c == u'-' || c == u'.' || c == u'/';
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool isLetter(char16_t c) {
    return c >= u'A' && c <= u'Z';
}

} // namespace

TCheckCGC::TCheckCGC(QObject* AOwner)
    : QObject(AOwner) {}

TCheckCGC::~TCheckCGC() {
    // The edit may well outlive the component (it belongs to the form, the component may not):
    // it must not keep an exit handler that refers to a component that is gone.
    Detach();
}

bool TCheckCGC::IsValid(const QString& S) {
    // Significant characters in order, letters in upper case; a valid number has exactly 14, so
    // collecting stops being useful after 15.
    char16_t chars[cnpjLength + 1] = {};
    int count = 0;
    for (const QChar ch : S) {
        if (isSeparator(ch))
            continue;
        char16_t c = ch.unicode();
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (!isDigit(c) && !isLetter(c))
            return false;
        if (count <= cnpjLength)
            chars[count] = c;
        ++count;
    }
    if (count == 0)
        return true;
    if (count != cnpjLength)
        return false;
    if (!isDigit(chars[12]) || !isDigit(chars[13]))
        return false;

    int s1 = 0;
    int s2 = 0;
    for (int i = 0; i < baseLength; ++i) {
        const int value = chars[i] - u'0';
        s1 += value * firstWeights[i];
        s2 += value * secondWeights[i];
    }
    s2 += (chars[12] - u'0') * secondWeights[12];
    const int c1 = (s1 % 11) % 10;
    const int c2 = (s2 % 11) % 10;
    return chars[12] - u'0' == c1 && chars[13] - u'0' == c2;
}

void TCheckCGC::SetCGC(const QString& Value) {
    if (Value == FCGC)
        return;
    FCGC = Value;
    FValid = IsValid(FCGC);
}

void TCheckCGC::SetValid(bool /*Value*/) {
    FValid = IsValid(FCGC);
}

void TCheckCGC::SetFocusControl(QLineEdit* Value) {
    if (Value == FFocusControl)
        return;
    Detach();
    if (Value == nullptr)
        return;
    FFocusControl = Value;
    FFocusControlObject = Value;
    FOnExit = EditExitHandler::handler(Value);
    EditExitHandler::setHandler(Value, [this](QObject* Sender) { ExitCheck(Sender); });
    FRemovalWatch = connect(Value, &QObject::destroyed, this, [this](QObject* removed) {
        Notification(removed, TOperation::opRemove);
    });
}

void TCheckCGC::Detach() {
    if (FRemovalWatch)
        disconnect(FRemovalWatch);
    FRemovalWatch = {};
    if (FFocusControl != nullptr)
        EditExitHandler::setHandler(FFocusControl, FOnExit);
    FOnExit = nullptr;
    FFocusControl = nullptr;
    FFocusControlObject = nullptr;
}

void TCheckCGC::Notification(QObject* AComponent, TOperation Operation) {
    if (Operation != TOperation::opRemove || AComponent == nullptr)
        return;
    if (AComponent == FFocusControlObject) {
        // The edit and its exit handler are gone: there is nothing to give back.
        if (FRemovalWatch)
            disconnect(FRemovalWatch);
        FRemovalWatch = {};
        FOnExit = nullptr;
        FFocusControl = nullptr;
        FFocusControlObject = nullptr;
    }
}

void TCheckCGC::ExitCheck(QObject* Sender) {
    auto* edit = qobject_cast<QLineEdit*>(Sender);
    if (edit == nullptr)
        return;
    if (IsValid(edit->text())) {
        if (FOnExit) {
            // A copy: the handler may detach this component or attach it elsewhere.
            const TNotifyEvent ownExit = FOnExit;
            ownExit(Sender);
        }
        return;
    }
    if (FOnError)
        FOnError(Sender);
    else
        QApplication::beep();
    // The focus is still on its way to the next control: take it back once it has arrived, or
    // that arrival would take it away again.
    QPointer<QLineEdit> target(edit);
    QTimer::singleShot(0, edit, [target] {
        if (target == nullptr)
            return;
        target->setFocus(Qt::OtherFocusReason);
        target->selectAll();
    });
}

} // namespace norva::validation
