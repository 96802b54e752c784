#include "app/support/app_test_support.h"

#include "app/file_dialog_service.h"
#include "app/message_service.h"
#include "app/text_input_service.h"

namespace quenlark::app::testing {

void ScriptAllDialogs() {
  MessageService::SetScripted(true);
  FileDialogService::SetScripted(true);
  TextInputService::SetScripted(true);
}

}  // namespace quenlark::app::testing
