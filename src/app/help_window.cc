#include "app/help_window.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QPushButton>

#include "app/desktop_launch.h"
#include "app/qt_text.h"
#include "app/twips.h"

namespace quenlark::app {
namespace {

// Sizes in twips. The text box keeps its corner; on resizing it fills the
// window but for a margin, and the button stays centred below it.
constexpr int kTextBoxLeft = 120;
constexpr int kTextBoxTop = 120;
constexpr int kTextBoxNarrower = 450;
constexpr int kTextBoxLower = 1300;
constexpr int kButtonAboveBottom = 990;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
// Below this the text box and the button would no longer fit.
constexpr int kMinWidth = 3000;
constexpr int kMinHeight = 2500;

constexpr int kCaptionText = 351;
constexpr int kFirstGuideText = 364;
constexpr int kLastGuideText = 369;

Text HelpScreenText(const MessageCatalogue& catalogue) {
  const Text paragraphEnd = kLineBreak + kLineBreak;
  Text text = T("The full user manual for this software is online at ") + OnlineManualAddress() + T(".  ") +
              kLineBreak + T("It is recommended to view this because it contains screenshots.  ") +
              T("If you are online you can click on the link at the main window.") + paragraphEnd;
  for (int n = kFirstGuideText; n <= kLastGuideText; ++n) text += catalogue.Get(n) + paragraphEnd;
  return text;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* mainWindow, const QRect& modeFrame, const QRect& outputBox,
                       const MessageCatalogue& catalogue, std::function<void()> onClosed)
    : QWidget(mainWindow, Qt::Window),
      txbHelpScreen_(new QPlainTextEdit(this)),
      cmdClose_(new QPushButton(QStringLiteral("Close"), this)),
      onClosed_(std::move(onClosed)) {
  setObjectName(QStringLiteral("frmHelp"));
  setWindowTitle(ToQString(catalogue.Get(kCaptionText)));
  setMinimumSize(TwipsToPixels(kMinWidth, this), TwipsToPixels(kMinHeight, this));

  txbHelpScreen_->setObjectName(QStringLiteral("txbHelpScreen"));
  txbHelpScreen_->setAccessibleName(QStringLiteral("Help text"));
  txbHelpScreen_->setReadOnly(true);
  txbHelpScreen_->setPlainText(ToDisplayText(HelpScreenText(catalogue)));

  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  connect(cmdClose_, &QPushButton::clicked, this, &HelpWindow::cmdClose_Click);

  PlaceBeside(mainWindow, modeFrame, outputBox);
}

void HelpWindow::PlaceBeside(const QWidget* mainWindow, const QRect& modeFrame, const QRect& outputBox) {
  if (!mainWindow) return;
  // The main window's outer rectangle, as its position and size are kept.
  // The size rule counts the help window's own position from the screen's
  // corner, so the window ends at the main window's right and bottom edges
  // when the main window stands in the corner of the screen.
  QRect main = mainWindow->frameGeometry();
  int left = main.left() + outputBox.left();
  int top = main.top() + modeFrame.top();
  move(left, top);
  resize(std::max(main.width() - left, minimumWidth()), std::max(main.height() - top, minimumHeight()));
}

void HelpWindow::ShowOrRestore() {
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
}

void HelpWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isMinimized()) return;
  int narrower = TwipsToPixels(kTextBoxNarrower, this);
  int lower = TwipsToPixels(kTextBoxLower, this);
  txbHelpScreen_->setGeometry(TwipsToPixels(kTextBoxLeft, this), TwipsToPixels(kTextBoxTop, this),
                              std::max(width() - narrower, 0), std::max(height() - lower, 0));
  int buttonWidth = TwipsToPixels(kButtonWidth, this);
  cmdClose_->setGeometry((width() - buttonWidth) / 2, height() - TwipsToPixels(kButtonAboveBottom, this),
                         buttonWidth, TwipsToPixels(kButtonHeight, this));
}

void HelpWindow::cmdClose_Click() {
  close();
  if (onClosed_) onClosed_();
}

}  // namespace quenlark::app
