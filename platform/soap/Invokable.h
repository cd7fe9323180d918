#pragma once

namespace norva::platform::soap {

// Base of every service interface: a port's operations are pure virtual functions of a class
// derived from this one, and a proxy implements them.
class Invokable {
public:
    Invokable() = default;
    Invokable(const Invokable&) = delete;
    Invokable& operator=(const Invokable&) = delete;
    virtual ~Invokable();
};

} // namespace norva::platform::soap
