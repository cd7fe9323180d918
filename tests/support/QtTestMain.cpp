#include <QApplication>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC 12's leak tracer can misread a dynamic thread-local block and die at exit, on some machines
// every time (scripts/test.sh says how). Set here as well, so a test program run by hand or by
// ctest alone behaves as it does in the test command; ASAN_OPTIONS still has the last word.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

// Widgets, clipboards and event loops need an application object; tests run offscreen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
