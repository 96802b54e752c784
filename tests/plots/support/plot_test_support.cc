/*
 * Reads saved pictures and folders back for the plot tests, as grey levels, raw bytes and sorted
 * names.
 */
#include "plots/support/plot_test_support.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace quenlark::testing {

int DarkestNear(const QImage& image, QPointF at, int radius) {
  // Floor gives the pixel holding the point: 12.7 lies in column 12, so radius 1 covers columns 11
  // to 13.
  const int cx = static_cast<int>(std::floor(at.x()));
  const int cy = static_cast<int>(std::floor(at.y()));
  // White is the start value, so a point wholly outside the image reads as 255.
  int darkest = 255;
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x)
      if (image.valid(x, y)) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> NamesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

}  // namespace quenlark::testing
