// What every test of the windows shares: the dialog services answer from
// scripts, the platform is offscreen unless the environment names another,
// and the program's data files are those of the build.
#pragma once

#include <QApplication>
#include <QString>
#include <QTest>
#include <filesystem>

namespace quenlark::app::testing {

// Puts every dialog service in its scripted mode: no real dialog appears.
void ScriptAllDialogs();

// Points the per-user data and configuration folders (the state file, the
// window's saved position) at a fresh temporary folder for the whole test
// program, so that no test reads or writes the user's own.
void UseScratchUserFolders();

// A path as the window's boxes show it.
inline QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace quenlark::app::testing

#define QUENLARK_APP_TEST_MAIN(TestObject)                                     \
  int main(int argc, char** argv) {                                           \
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))                        \
      qputenv("QT_QPA_PLATFORM", "offscreen");                                \
    quenlark::app::testing::UseScratchUserFolders();                          \
    QApplication app(argc, argv);                                             \
    quenlark::app::testing::ScriptAllDialogs();                               \
    TestObject test;                                                          \
    return QTest::qExec(&test, argc, argv);                                   \
  }
