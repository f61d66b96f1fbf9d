// Runs the GoogleTest cases of a window-test executable inside the application object, on the
// offscreen platform unless another is chosen.

#include "gui/Anwendung.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    plattform::TAnwendung anwendung(argc, argv);
    return RUN_ALL_TESTS();
}
