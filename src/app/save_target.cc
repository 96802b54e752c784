/*
 * Settles the path a save will write to. AskPictureFile completes the name from the dialog and
 * then passes it to MayReplace, so the question concerns the file actually written; FileNameFor
 * makes a phrase usable as a name.
 */
#include "app/save_target.h"

#include <QFileInfo>

#include "app/file_dialog_service.h"
#include "app/message_service.h"
#include "app/qt_text.h"

namespace quenlark::app {
namespace {

// The dialog's types, in this order.
const Text kPictureTypes[] = {U"PNG image (*.png)", U"SVG image (*.svg)"};
const Text kPictureExtensions[] = {U".png", U".svg"};

}  // namespace

bool MayReplace(QWidget* parent, const Text& path, const Text& title) {
  if (!QFileInfo::exists(ToQString(path))) return true;
  return MessageService::Ask(parent, path + T(" already exists.\r\nDo you want to replace it?"), title,
                             QuestionButtons::kYesNo, Answer::kNo, MessageIcon::kExclamation) == Answer::kYes;
}

Text AskPictureFile(QWidget* parent, const Text& title, const Text& proposed) {
  int chosen = 0;
  Text path = FileDialogService::SaveFile(parent, title, proposed + kPictureExtensions[0],
                                          {std::begin(kPictureTypes), std::end(kPictureTypes)}, chosen);
  if (path.empty()) return path;
  // Only the last suffix counts, in lower case: "a.PNG" stays as typed, while "a.v2" with the
  // first type chosen becomes "a.v2.png".
  const Text extension = T(".") + FromQString(QFileInfo(ToQString(path)).suffix().toLower());
  if (extension != kPictureExtensions[0] && extension != kPictureExtensions[1])
    path += kPictureExtensions[chosen == 1 ? 1 : 0];
  return MayReplace(parent, path, title) ? path : Text();
}

Text FileNameFor(const Text& phrase) {
  Text name = TrimBlanks(phrase);
  // Control characters are replaced too; "and/or?" gives "and_or_".
  for (char32_t& c : name)
    if (c < 32 || Text(U"/\\:*?\"<>|").find(c) != Text::npos) c = U'_';
  return name;
}

}  // namespace quenlark::app
