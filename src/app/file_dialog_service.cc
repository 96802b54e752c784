/*
 * Shows Qt's file and folder dialogs and hands back the chosen path as Text, or, while scripted,
 * answers from queues filled beforehand. One script state serves the whole process, and open, save
 * and folder dialogs draw on the same path queue, so scripted paths must be queued in the order
 * the dialogs will appear. The state has no lock.
 */
#include "app/file_dialog_service.h"

#include <QFileDialog>
#include <algorithm>

#include "app/qt_text.h"

namespace quenlark::app {
namespace {

struct ScriptState {
  bool scripted = false;
  std::deque<Text> paths;
  std::deque<Text> titles;
  std::deque<Text> startFolders;
  std::deque<int> filters;
};

ScriptState& Script() {
  static ScriptState state;
  return state;
}

// The title is recorded before the queue is looked at, so a cancelled dialog counts too: with one
// path queued and two dialogs, the second returns the empty text but both titles are kept.
Text NextScripted(const Text& title) {
  ScriptState& state = Script();
  state.titles.push_back(title);
  if (state.paths.empty()) return Text();
  Text path = state.paths.front();
  state.paths.pop_front();
  return path;
}

}  // namespace

Text FileDialogService::OpenFile(QWidget* parent, const Text& title, const Text& filterDescription,
                                 const Text& startFolder, const Text& filterPattern) {
  if (Script().scripted) {
    Script().startFolders.push_back(startFolder);
    return NextScripted(title);
  }
  // With "Text files" and "*.txt" the filter becomes "Text files (*.txt);;All files (*)"; an empty
  // pattern makes the first entry "Text files (*)".
  QString pattern = filterPattern.empty() ? QStringLiteral("*") : ToQString(filterPattern);
  QString filter = ToQString(filterDescription) + QStringLiteral(" (") + pattern + QStringLiteral(");;") +
                   QObject::tr("All files (*)");
  return FromQString(QFileDialog::getOpenFileName(parent, ToQString(title), ToQString(startFolder), filter));
}

Text FileDialogService::SaveFile(QWidget* parent, const Text& title, const Text& proposed) {
  if (Script().scripted) return NextScripted(title);
  // The overwrite question is the program's own (the listing asks it).
  return FromQString(QFileDialog::getSaveFileName(parent, ToQString(title), ToQString(proposed), QString(),
                                                  nullptr, QFileDialog::DontConfirmOverwrite));
}

Text FileDialogService::SaveFile(QWidget* parent, const Text& title, const Text& proposed,
                                 const std::vector<Text>& filters, int& chosenFilter) {
  chosenFilter = 0;
  if (Script().scripted) {
    // A queued type is used up even when the path that follows is a cancel.
    if (!Script().filters.empty()) {
      chosenFilter = Script().filters.front();
      Script().filters.pop_front();
    }
    return NextScripted(title);
  }
  QStringList offered;
  for (const Text& filter : filters) offered << ToQString(filter);
  QString selected = offered.isEmpty() ? QString() : offered.front();
  // The windows that save with types ask before replacing a file themselves.
  QString path = QFileDialog::getSaveFileName(parent, ToQString(title), ToQString(proposed),
                                              offered.join(QStringLiteral(";;")), &selected,
                                              QFileDialog::DontConfirmOverwrite);
  // indexOf gives -1 when the selected filter is not among those offered, or none were; that
  // becomes 0, the first type.
  chosenFilter = std::max(0, static_cast<int>(offered.indexOf(selected)));
  return FromQString(path);
}

Text FileDialogService::ChooseFolder(QWidget* parent, const Text& title) {
  if (Script().scripted) return NextScripted(title);
  return FromQString(QFileDialog::getExistingDirectory(parent, ToQString(title)));
}

void FileDialogService::SetScripted(bool scripted) { Script().scripted = scripted; }
// Adds to what is still queued: paths a and b given in two calls are returned as a, then b.
void FileDialogService::SetNextPaths(std::initializer_list<Text> paths) {
  Script().paths.insert(Script().paths.end(), paths);
}
// The live record, not a copy: it grows with later scripted dialogs and empties on
// ClearTitlesShown.
const std::deque<Text>& FileDialogService::TitlesShown() { return Script().titles; }
// Drops the unused answers, types included; the recorded titles and folders stay.
void FileDialogService::ClearNextPaths() {
  Script().paths.clear();
  Script().filters.clear();
}
void FileDialogService::SetNextFilters(std::initializer_list<int> filters) {
  Script().filters.insert(Script().filters.end(), filters);
}
void FileDialogService::ClearTitlesShown() {
  Script().titles.clear();
  Script().startFolders.clear();
}
const std::deque<Text>& FileDialogService::StartFoldersShown() { return Script().startFolders; }

}  // namespace quenlark::app
