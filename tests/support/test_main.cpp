#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

// Test binaries run headless unless told otherwise; gtest discovery starts them without
// the test environment, so the platform is chosen here too.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
