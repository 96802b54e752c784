// Handing addresses and files to the desktop, with the desktop's open
// action replaced by a recorder: nothing is opened for real.
#include "app/desktop_launch.h"

#include <filesystem>

#include <QUrl>

#include "app/message_service.h"
#include "app/qt_text.h"
#include "app/support/app_test_support.h"
#include "support/test_paths.h"

using namespace quenlark;
using namespace quenlark::app;

// Each test calls a launch function, then checks two records: the URLs that reached the opener and
// the messages that MessageService holds. The opener's answer decides the outcome: true makes the
// launch succeed without a message, false makes it fail, with a message where one is wanted. Qt
// Test runs init and cleanup around each test function and each data row, so no row sees the URLs
// or messages of the one before.
class DesktopLaunchTest : public QObject {
  Q_OBJECT

 private:
  QList<QUrl> opened_;
  // What the recorder answers; a test sets it to false before launching to play a desktop that
  // refuses.
  bool accept_ = true;

 private slots:
  void init() {
    opened_.clear();
    accept_ = true;
    MessageService::ClearShown();
    SetUrlOpener([this](const QUrl& url) {
      opened_.append(url);
      return accept_;
    });
  }
  // The recorder captures this, so it must not stay installed once the test object is gone.
  void cleanup() { SetUrlOpener({}); }

  void webAddressIsOpenedWithSecureScheme_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");
    QTest::newRow("lower case") << "http://x" << "https://x";
    QTest::newRow("upper case") << "HTTP://x" << "https://x";
    // The colon is enough to mark the scheme: "HtTp:x" becomes "https:x", and no slashes are
    // added.
    QTest::newRow("mixed case, no slashes") << "HtTp:x" << "https:x";
    QTest::newRow("already secure") << "https://x" << "https://x";
    // An address carried inside the query is rewritten too, whatever its case.
    QTest::newRow("every occurrence") << "http://x/?from=Http://y" << "https://x/?from=https://y";
    QTest::newRow("other scheme") << "file:///usr/share/doc/quenlark/README.md"
                                  << "file:///usr/share/doc/quenlark/README.md";
  }
  void webAddressIsOpenedWithSecureScheme() {
    QFETCH(QString, address);
    QFETCH(QString, opened);
    QVERIFY(LaunchWebPage(nullptr, FromQString(address)));
    QCOMPARE(opened_.size(), 1);
    QCOMPARE(opened_.front().toString(), opened);
    QVERIFY(MessageService::AllShown().empty());
  }

  void refusedWebAddressIsReported() {
    accept_ = false;
    QVERIFY(!LaunchWebPage(nullptr, T("http://example.org/manual.htm")));
    QCOMPARE(MessageService::AllShown().size(), size_t{1});
    const MessageService::Shown& shown = MessageService::AllShown().front();
    QCOMPARE(ToQString(shown.text), QStringLiteral("Error launching web browser, error code = -1."));
    QCOMPARE(ToQString(shown.title), QStringLiteral("Cannot launch web browser"));
    QCOMPARE(shown.icon, MessageIcon::kExclamation);
  }

  void fileIsOpenedWithItsProgram() {
    // The folder need not exist: the path is handed over unchecked. The space and the é show that
    // it survives the conversion to a URL.
    QVERIFY(OpenWithAssociatedProgram(nullptr, T("/tmp/no such folder/notes é.txt"), true, true));
    QCOMPARE(opened_.size(), 1);
    QCOMPARE(opened_.front(), QUrl::fromLocalFile(QStringLiteral("/tmp/no such folder/notes é.txt")));
    QVERIFY(MessageService::AllShown().empty());
  }

  void refusedFileIsReportedWhenAsked_data() {
    QTest::addColumn<bool>("report");
    QTest::addColumn<bool>("hint");
    QTest::addColumn<QString>("message");
    QTest::newRow("report with hint")
        << true << true
        << "Error when opening file /tmp/a/b.xyz.\r\nPerhaps the file extension has no association.";
    QTest::newRow("report without hint") << true << false << "Error when opening file /tmp/a/b.xyz.";
    // Without a report the hint has no effect; the empty message stands for no message at all.
    QTest::newRow("silent") << false << true << QString();
  }
  void refusedFileIsReportedWhenAsked() {
    QFETCH(bool, report);
    QFETCH(bool, hint);
    QFETCH(QString, message);
    accept_ = false;
    QVERIFY(!OpenWithAssociatedProgram(nullptr, T("/tmp/a/b.xyz"), report, hint));
    if (message.isEmpty()) {
      QVERIFY(MessageService::AllShown().empty());
      return;
    }
    QCOMPARE(MessageService::AllShown().size(), size_t{1});
    const MessageService::Shown& shown = MessageService::AllShown().front();
    QCOMPARE(ToQString(shown.text), message);
    QCOMPARE(ToQString(shown.title), QStringLiteral("Error"));
    QCOMPARE(shown.icon, MessageIcon::kExclamation);
  }

  // A program file, such as the clipboard viewer, runs instead of being
  // handed to the program for its type.
  void programFileIsStarted() {
    quenlark::testing::ScratchDir dir;
    // The script creates "started" beside itself, found through $0, so the working directory does
    // not matter.
    std::filesystem::path viewer = dir.Write("viewer", "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    // The script needs execute permission to be run as a program.
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    QVERIFY(OpenWithAssociatedProgram(nullptr, viewer.u32string(), false, false));
    // The script runs in its own process, so its file may appear only after the call has returned;
    // the check is repeated until it does or times out.
    QTRY_VERIFY(std::filesystem::exists(dir.path() / "started"));
    QVERIFY(opened_.empty());
  }

  void programThatCannotStartIsRefusedSilently() {
    QVERIFY(!StartProgram(T("/nonexistent/quenlark/viewer")));
    QVERIFY(MessageService::AllShown().empty());
  }
};

QUENLARK_APP_TEST_MAIN(DesktopLaunchTest)
#include "desktop_launch_test.moc"
