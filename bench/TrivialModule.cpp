// As many empty forms as the module creates at load, and nothing else.
#include <QWidget>
#include <memory>
#include <vector>

namespace {
struct Forms {
    Forms() {
        for (int i = 0; i < 5; ++i)
            forms.push_back(std::make_unique<QWidget>());
    }
    std::vector<std::unique_ptr<QWidget>> forms;
} g_forms;
} // namespace

extern "C" __attribute__((visibility("default"))) void TrivialEntry() {}
