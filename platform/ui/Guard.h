#pragma once

#include "platform/ui/Application.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace norva::platform::ui {

// Runs f. An exception escaping it goes to the application's exception handler (a silent abort
// is dropped), so that none ever reaches Qt's event loop. Every handler the module connects runs
// in here, directly or through connect() below.
template <typename F> void guarded(QObject* sender, F&& f) noexcept {
    try {
        std::forward<F>(f)();
    } catch (...) {
        Application::handleCurrentException(sender);
    }
}

namespace detail {

template <typename Signal> struct SignalArgs;
template <typename C, typename R, typename... A> struct SignalArgs<R (C::*)(A...)> {
    using Types = std::tuple<A...>;
};
template <typename C, typename R, typename... A> struct SignalArgs<R (C::*)(A...) const> {
    using Types = std::tuple<A...>;
};

// Calls a slot with the signal's arguments if it takes them, else with the sender if it takes
// an object (the handler style "Click(Sender)"), else with nothing.
template <typename Slot, typename... A> void invokeSlot(Slot& slot, QObject* sender, A&... args) {
    if constexpr (std::is_invocable_v<Slot&, A&...>)
        std::invoke(slot, args...);
    else if constexpr (std::is_invocable_v<Slot&, QObject*>)
        std::invoke(slot, sender);
    else
        std::invoke(slot);
}

template <typename Slot, typename... A>
auto guardedSlot(QObject* sender, Slot slot, std::type_identity<std::tuple<A...>>) {
    return [from = QPointer<QObject>(sender), slot = std::move(slot)](A... args) mutable {
        QObject* s = from.data();
        guarded(s, [&] { invokeSlot(slot, s, args...); });
    };
}

} // namespace detail

// QObject::connect with the slot run inside the guard. The slot may take the signal's arguments,
// the sender (QObject*), or nothing. `context` ends the connection when it is destroyed.
template <typename Sender, typename Signal, typename Slot>
requires std::is_member_function_pointer_v<Signal> &&
    (!std::is_member_function_pointer_v<Slot>)QMetaObject::Connection
    connect(Sender* sender, Signal signal, const QObject* context, Slot slot,
            Qt::ConnectionType type = Qt::AutoConnection) {
    using Types = typename detail::SignalArgs<Signal>::Types;
    return QObject::connect(
        sender, signal, context,
        detail::guardedSlot(sender, std::move(slot), std::type_identity<Types>{}), type);
}

// The same with a member function of the receiver as the slot.
template <typename Sender, typename Signal, typename Receiver, typename Method>
requires std::is_member_function_pointer_v<Signal> && std::is_member_function_pointer_v<Method>
    QMetaObject::Connection connect(Sender* sender, Signal signal, Receiver* receiver,
                                    Method method, Qt::ConnectionType type = Qt::AutoConnection) {
    auto bound = [receiver, method](auto&&... args)
        -> decltype(std::invoke(method, receiver, std::forward<decltype(args)>(args)...)) {
        return std::invoke(method, receiver, std::forward<decltype(args)>(args)...);
    };
    using Types = typename detail::SignalArgs<Signal>::Types;
    return QObject::connect(
        sender, signal, receiver,
        detail::guardedSlot(sender, std::move(bound), std::type_identity<Types>{}), type);
}

} // namespace norva::platform::ui
