// What every test of the windows shares: the dialog services answer from
// scripts, the platform is offscreen unless the environment names another,
// and the program's data files are those of the build.
#pragma once

#include <QApplication>
#include <QTest>

namespace quenlark::app::testing {

// Puts every dialog service in its scripted mode: no real dialog appears.
void ScriptAllDialogs();

}  // namespace quenlark::app::testing

#define QUENLARK_APP_TEST_MAIN(TestObject)                                     \
  int main(int argc, char** argv) {                                           \
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))                        \
      qputenv("QT_QPA_PLATFORM", "offscreen");                                \
    QApplication app(argc, argv);                                             \
    quenlark::app::testing::ScriptAllDialogs();                               \
    TestObject test;                                                          \
    return QTest::qExec(&test, argc, argv);                                   \
  }
