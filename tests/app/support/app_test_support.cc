/*
 * Prepares the process-wide state for window tests: scripted dialogs and redirected user folders.
 */
#include "app/support/app_test_support.h"

#include <QTemporaryDir>

#include "app/file_dialog_service.h"
#include "app/message_service.h"
#include "app/text_input_service.h"

namespace quenlark::app::testing {

void ScriptAllDialogs() {
  MessageService::SetScripted(true);
  FileDialogService::SetScripted(true);
  TextInputService::SetScripted(true);
}

void UseScratchUserFolders() {
  // Static, so the folder lasts until program exit; a plain local would be deleted on return,
  // while the variables still pointed into it.
  static QTemporaryDir folder;
  qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toLocal8Bit());
}

}  // namespace quenlark::app::testing
