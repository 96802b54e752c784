// The memory limit of a count: when the phrases a count has noted would
// take more memory than this, the engine writes its phrase table to disk in
// a temporary folder of its own and goes on; the report is the same. The
// limit is kept with the window as the user wrote it ("2G", "512M"), not in
// the state file, so that a settings file never carries one machine's
// memory to another; without one the count may take a quarter of the
// machine's memory, as on the command line.
#include <QPushButton>
#include <QSettings>

#include "app/main_window.h"
#include "app/message_service.h"
#include "app/qt_text.h"
#include "engine/phrase_spill.h"

namespace quenlark::app {
namespace {

const QString kMemoryLimitKey = QStringLiteral("main/memoryLimit");

// A size as the button shows it, in the largest binary unit that holds it
// whole.
QString SizeText(uint64_t bytes) {
  static const struct {
    int shift;
    char unit;
  } kUnits[] = {{40, 'T'}, {30, 'G'}, {20, 'M'}, {10, 'K'}};
  for (const auto& unit : kUnits) {
    const uint64_t size = uint64_t{1} << unit.shift;
    if (bytes >= size && bytes % size == 0) return QString::number(bytes >> unit.shift) + QLatin1Char(unit.unit);
  }
  return QString::number(bytes);
}

// The default limit, a quarter of the machine's memory, is seldom a whole
// number of megabytes: it is shown in them, rounded down.
QString DefaultLimitText() {
  const uint64_t bytes = DefaultMemoryLimit();
  if (bytes % (uint64_t{1} << 20) == 0 || bytes < (uint64_t{1} << 20)) return SizeText(bytes);
  return QString::number(bytes >> 20) + QLatin1Char('M');
}

uint64_t ParseLimit(const QString& text) { return ParseMemoryLimit(FromQString(text.trimmed())); }

}  // namespace

void MainWindow::ApplyMemoryLimit(uint64_t bytes, const QString& shown) {
  session_->engine.spill.SetMemoryLimit(bytes);
  memoryLimitText_ = shown;
  cmdMemoryLimit->setText(tr("Memory limit: %1...").arg(shown));
}

// A limit missing from the window's file, or one that is no size, is the
// quarter of the machine's memory.
void MainWindow::RestoreMemoryLimit() {
  const QString saved =
      QSettings(WindowSettingsFile(), QSettings::IniFormat).value(kMemoryLimitKey).toString().trimmed();
  const uint64_t bytes = ParseLimit(saved);
  if (bytes > 0) ApplyMemoryLimit(bytes, SizeText(bytes));
  else ApplyMemoryLimit(DefaultMemoryLimit(), DefaultLimitText());
}

// Asks for the new limit, proposing the one in force. Cancel leaves it; a
// text that is no size is refused with a message and changes nothing.
void MainWindow::MemoryLimitClicked() {
  if (Counting() || frontEnd_.Running()) return;
  const Text title = T("Memory limit");
  const QString prompt =
      tr("The most memory a count's phrases may take before they are written to disk, as 512M or 2G "
         "(at first a quarter of this computer's memory, %1):")
          .arg(DefaultLimitText());
  const QString answer =
      ToQString(inputService_.AskForText(FromQString(prompt), title, FromQString(memoryLimitText_))).trimmed();
  if (answer.isEmpty()) return;
  const uint64_t bytes = ParseLimit(answer);
  if (bytes == 0) {
    Message(T("The memory limit must be a size such as 512M or 2G."), title, MessageIcon::kExclamation);
    return;
  }
  QSettings(WindowSettingsFile(), QSettings::IniFormat).setValue(kMemoryLimitKey, answer);
  ApplyMemoryLimit(bytes, SizeText(bytes));
}

}  // namespace quenlark::app
