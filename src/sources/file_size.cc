/*
 * Measures files and words their sizes for display. FileSizeInUnits asks the file system itself
 * and squeezes the answer, or an error, into one 32-bit number. FormatFileSize takes the length
 * from FileLength and leaves the scaling to FormatSize, while the two caption functions share
 * SizeCaption, which switches units at other limits.
 */
#include "sources/file_size.h"

#include <cmath>
#include <limits>
#include <system_error>

#include "base/number_format.h"
#include "sources/path_utilities.h"

namespace quenlark {
namespace {

Text SizeCaption(const Text& prefix, std::int64_t n) {
  // Plain bytes go on up to 9999 here, not 1023 as in FormatSize: 9999 stays in bytes, 10000
  // becomes 9.77 Kb.
  if (n < 10000) return prefix + GroupedInteger(n) + U" bytes";
  if (n < 1048576) return prefix + FixedDecimals(n / 1024.0, 2, true) + U" Kb";
  return prefix + FixedDecimals(n / 1048576.0, 2, true) + U" Mb";
}

}  // namespace

std::int32_t FileSizeInUnits(const Text& path, bool kilobytes) {
  std::error_code ec;
  auto size = std::filesystem::file_size(TextToPath(path), ec);
  // The sign separates an error from a length, as an empty file gives 0.
  if (ec) return -ec.value();
  double value = static_cast<double>(size);
  // 2560 bytes are 2.5 and give 2; 3584 are 3.5 and give 4.
  if (kilobytes) value = std::nearbyint(value / 1024.0);  // the default rounding: halves to even
  // The limit is tested while the value is still a double, because converting one that does not
  // fit the integer type is undefined.
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

Text FormatSize(std::int64_t bytes, int decimals) {
  if (bytes == 0) return U"0 bytes";
  if (bytes < 1024) return IntegerText(bytes) + U" bytes";
  static const char32_t* kUnits[] = {U" Kb", U" Mb", U" Gb"};
  double value = static_cast<double>(bytes);
  int unit = 0;
  for (;; ++unit) {
    value /= 1024.0;
    // 1048576 bytes give 1024 after one division, so the loop goes on to 1 Mb. Stopping at unit 2
    // keeps the index inside kUnits, and larger sizes stay in Gb.
    if (value < 1024.0 || unit == 2) break;
  }
  return FixedDecimals(value, decimals, true) + kUnits[unit];
}

Text FormatFileSize(const Text& path, int decimals) {
  if (path.empty()) return Text();
  std::int64_t length = FileLength(path);
  // A missing file gives no text, so it cannot be taken for an empty one, which shows "0 bytes".
  if (length < 0) return Text();
  return FormatSize(length, decimals);
}

Text FileSizeCaption(std::int64_t bytes) { return SizeCaption(U"Filesize: ", bytes); }
Text TextSizeCaption(std::int64_t characters) { return SizeCaption(U"Text: ", characters); }

}  // namespace quenlark
