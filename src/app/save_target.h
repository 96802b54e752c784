// Where the concordance and charts windows save what they show: the file
// dialog's answer, the picture type a name gets, and the question before an
// existing file is replaced (the save dialogs leave that question to the
// program).
#pragma once

#include "base/text.h"

class QWidget;

namespace quenlark::app {

// True when `path` may be written: it does not exist yet, or the user
// answered Yes to "<path> already exists. Do you want to replace it?"
// (title `title`).
bool MayReplace(QWidget* parent, const Text& path, const Text& title);

// A picture to write, PNG or SVG, chosen in the save dialog (proposing
// `proposed`, without an extension): a name typed with ".png" or ".svg" is
// taken as it is, any other name gets the extension of the type chosen in
// the dialog. Empty when the dialog was cancelled or the user would not
// replace the file.
Text AskPictureFile(QWidget* parent, const Text& title, const Text& proposed);

// A name for a file that holds `phrase`: the characters that paths cannot
// hold become "_".
Text FileNameFor(const Text& phrase);

}  // namespace quenlark::app
