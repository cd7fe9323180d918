// Time per registration entry of the service contracts, as the module's load performs them.
// Prints: figure registration_us_per_entry <value> us

#include "services/ServicesRegistration.h"

#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/RemotableClassRegistry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main() {
    using Clock = std::chrono::steady_clock;
    constexpr int rounds = 101;
    std::vector<double> perEntry;
    perEntry.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        services_UnregisterAll();
        const auto start = Clock::now();
        services_RegisterAll();
        const auto stop = Clock::now();
        const int entries = norva::platform::soap::InvRegistry().counts().total() +
                            norva::platform::soap::RemClassRegistry().counts().total();
        if (entries == 0)
            return 1;
        perEntry.push_back(std::chrono::duration<double, std::micro>(stop - start).count() /
                           entries);
    }
    std::nth_element(perEntry.begin(), perEntry.begin() + rounds / 2, perEntry.end());
    std::printf("figure registration_us_per_entry %.3f us\n", perEntry[rounds / 2]);
    services_UnregisterAll();
    return 0;
}
