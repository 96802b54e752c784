// A settings file through the settings reader. A file that reads without an
// error is written back and read again: it must read back to the same
// settings, and a model the reader accepted must be one the writer can write.
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "settings/restore_saved_state.h"
#include "settings/save_state.h"
#include "settings/settings_item_reader.h"
#include "sources/path_utilities.h"

using namespace quenlark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // The item reader on its own, in each of its three forms.
  for (int form = 0; form < 3; ++form) {
    SettingsItemReader reader(bytes);
    Text text;
    int16_t number = 0;
    for (int items = 0; items < 200 && !reader.AtEnd(); ++items) {
      ItemError e = form == 0 ? reader.ReadText(text)
                              : form == 1 ? reader.ReadNumber(number) : reader.ReadCheckValue(number);
      if (e == ItemError::kPastEndOfFile) break;
    }
  }

  Text first = PathToText(fuzz::WriteScratchFile("input.zova", bytes));
  Text second = PathToText(fuzz::ScratchFolder() / "written.zova");
  SilentFrontEnd frontEnd;
  SettingsModel model = StartUpSettings();
  RestoreResult read = RestoreSavedState(first, model, Text(), frontEnd, false);
  if (read.code != kRestored && read.code != kRestoredListWithoutSelection) return 0;

  Text saveError = SaveState(second, model, Text());
  if (!saveError.empty()) {
    std::fprintf(stderr, "read settings that cannot be written: %s\n", EncodeUtf8(saveError).c_str());
    std::abort();
  }
  SettingsModel again = StartUpSettings();
  RestoreResult reread = RestoreSavedState(second, again, Text(), frontEnd, false);
  if (reread.code != kRestored) {
    std::fprintf(stderr, "written settings read back with code %d: %s\n", reread.code,
                 EncodeUtf8(reread.lastError).c_str());
    std::abort();
  }
  if (ComposeSettingsFile(model) != ComposeSettingsFile(again)) {
    std::fprintf(stderr, "written settings read back differently\n");
    std::abort();
  }
  return 0;
}
