#include "app/file_dialog_service.h"

#include <QFileDialog>

#include "app/qt_text.h"

namespace quenlark::app {
namespace {

struct ScriptState {
  bool scripted = false;
  std::deque<Text> paths;
  std::deque<Text> titles;
};

ScriptState& Script() {
  static ScriptState state;
  return state;
}

Text NextScripted(const Text& title) {
  ScriptState& state = Script();
  state.titles.push_back(title);
  if (state.paths.empty()) return Text();
  Text path = state.paths.front();
  state.paths.pop_front();
  return path;
}

}  // namespace

Text FileDialogService::OpenFile(QWidget* parent, const Text& title, const Text& filterDescription) {
  if (Script().scripted) return NextScripted(title);
  QString filter = ToQString(filterDescription) + QStringLiteral(" (*);;") + QObject::tr("All files (*)");
  return FromQString(QFileDialog::getOpenFileName(parent, ToQString(title), QString(), filter));
}

Text FileDialogService::SaveFile(QWidget* parent, const Text& title, const Text& proposed) {
  if (Script().scripted) return NextScripted(title);
  // The overwrite question is the program's own (the listing asks it).
  return FromQString(QFileDialog::getSaveFileName(parent, ToQString(title), ToQString(proposed), QString(),
                                                  nullptr, QFileDialog::DontConfirmOverwrite));
}

Text FileDialogService::ChooseFolder(QWidget* parent, const Text& title) {
  if (Script().scripted) return NextScripted(title);
  return FromQString(QFileDialog::getExistingDirectory(parent, ToQString(title)));
}

void FileDialogService::SetScripted(bool scripted) { Script().scripted = scripted; }
void FileDialogService::SetNextPaths(std::initializer_list<Text> paths) {
  Script().paths.insert(Script().paths.end(), paths);
}
const std::deque<Text>& FileDialogService::TitlesShown() { return Script().titles; }
void FileDialogService::ClearNextPaths() { Script().paths.clear(); }
void FileDialogService::ClearTitlesShown() { Script().titles.clear(); }

}  // namespace quenlark::app
