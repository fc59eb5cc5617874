// The end-to-end tests run inside one QApplication, on the offscreen
// platform unless QT_QPA_PLATFORM names another (test discovery runs this
// program without CTest's environment).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Recovery copies go to a folder of this run, never to the user's own; a
  // run that a test started shares its starter's.
  QTemporaryDir state;
  if (qEnvironmentVariableIsEmpty("TIDYBAS_TEST_STATE")) {
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    qputenv("TIDYBAS_TEST_STATE", "1");
  }
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
