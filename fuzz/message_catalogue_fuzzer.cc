// The message catalogue file through its loader, and every text it loaded
// fetched again; a failed load must leave the catalogue empty.
#include <cstdint>
#include <cstdlib>

#include "base/message_catalogue.h"
#include "fuzz/fuzz_support.h"

using namespace quenlark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::filesystem::path path = fuzz::WriteScratchFile(kProgramTextFileName, bytes);
  MessageCatalogue catalogue;
  int loaded = catalogue.Load(path);
  if (loaded < 1) {
    if (catalogue.size() != 0) std::abort();
    CatalogueFailureMessage(loaded, Text(U"zova.dat"));
    return 0;
  }
  for (int n = -2; n < 2000; ++n) {
    Text text = catalogue.Get(n);
    if (text.size() > static_cast<size_t>(kMaxCatalogueTextLength)) std::abort();
  }
  return 0;
}
