// A question answered by editing a text, such as the output file's path
// when the file exists. The desktop window shows an input box; the command
// line takes the proposed text; tests answer from a script.
#pragma once

#include "base/text.h"

namespace quenlark {

class InputBox {
 public:
  virtual ~InputBox() = default;
  // Shows `prompt` (lines joined with CR LF) under `title` with an input
  // field holding `proposed`. Returns the field's text on OK, and the empty
  // text on Cancel.
  virtual Text AskForText(const Text& prompt, const Text& title, const Text& proposed) = 0;
};

}  // namespace quenlark
