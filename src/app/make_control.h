// Creates a control of a window with its object name (the name tests and
// assistive technology find it by) and, where it has one, its caption.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QString>
#include <type_traits>

namespace quenlark::app {

template <typename W>
W* MakeControl(QWidget* parent, const QString& name, const QString& caption = QString()) {
  W* widget = new W(parent);
  widget->setObjectName(name);
  if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_same_v<W, QLabel>) {
    if (!caption.isEmpty()) widget->setText(caption);
  }
  if constexpr (std::is_same_v<W, QGroupBox>) {
    if (!caption.isEmpty()) widget->setTitle(caption);
  }
  return widget;
}

}  // namespace quenlark::app
