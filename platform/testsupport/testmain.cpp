// Test entry point: a Qt application on the offscreen platform, the
// program folder pointed at the build's, no unscripted message boxes,
// then every registered test.
#include "platform/com/com.h"
#include "platform/ui/scriptedprompter.h"
#include "platform/win/win.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Shipped databases and plug-ins live in the program folder, not
    // beside the test programs.
    if (const char* bin = std::getenv("MDS_BIN_DIR")) {
        win::SetProgramFolder(QString::fromLocal8Bit(bin));
        com::SetPluginFolder(QString::fromLocal8Bit(bin));
    }
    ::testing::InitGoogleTest(&argc, argv);
    // A box no test scripted fails that test at once instead of waiting
    // for a click that never comes.
    auto refuse = std::make_shared<ui::ScriptedPrompter>();
    refuse->setFailureHook([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
    ui::setPrompter(refuse);
    return RUN_ALL_TESTS();
}
