// The command line's --plot: the dispersion plot saved as SVG or PNG.
// Painting needs a Qt GUI application; one is made here, on the
// "offscreen" platform, so that the command line needs no display, and a
// run without --plot never makes one.
#pragma once

#include <string>

#include "analysis/dispersion.h"
#include "base/text.h"

namespace quenlark::cli {

// Writes the plot to `path` (a name from the command line), in the format
// its name ends in; the empty text on success, else a message naming the
// file and why it was not written.
Text WriteDispersionPlot(const Dispersion& dispersion, const std::string& path);

}  // namespace quenlark::cli
