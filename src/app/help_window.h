// The help window: where the online user manual is, and a short guide to
// the main window's sections, beside the main window's output box.
#pragma once

#include <functional>

#include <QRect>
#include <QWidget>

#include "base/message_catalogue.h"

class QPlainTextEdit;
class QPushButton;

namespace quenlark::app {

class HelpWindow : public QWidget {
  Q_OBJECT

 public:
  // Loads the help window as a window of its own over `mainWindow`: takes
  // its caption and guide texts from the catalogue, and places it over the
  // right part of the main window, its top level with the words-to-ignore
  // mode frame and its left with the output box (both rectangles in the
  // main window's own coordinates). `onClosed` runs after "Close" has
  // closed it; the main window gives the focus back there.
  HelpWindow(QWidget* mainWindow, const QRect& modeFrame, const QRect& outputBox,
             const MessageCatalogue& catalogue, std::function<void()> onClosed);

  // Brings the window back to its normal state when it is minimised;
  // otherwise shows it and brings it to the front.
  void ShowOrRestore();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceBeside(const QWidget* mainWindow, const QRect& modeFrame, const QRect& outputBox);
  void cmdClose_Click();

  QPlainTextEdit* txbHelpScreen_;
  QPushButton* cmdClose_;
  std::function<void()> onClosed_;
};

}  // namespace quenlark::app
