// What the tests of the plots share: reading back saved pictures.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <filesystem>
#include <set>
#include <string>

namespace quenlark::testing {

inline QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The darkest grey level (0 black, 255 white) of the pixels within
// `radius` of a point: a mark drawn there, antialiased or not, shows in it.
int DarkestNear(const QImage& image, QPointF at, int radius = 1);

// The file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);

// The names in a folder.
std::set<std::string> NamesIn(const std::filesystem::path& folder);

}  // namespace quenlark::testing
