// The command line's --plot: the dispersion plot saved as SVG or PNG.
// Painting needs Qt's GUI libraries and a GUI application, both in a module
// of their own (plot_module.cc) that is loaded on the first plot: a run
// without --plot never loads them. The application runs on the "offscreen"
// platform, so that the command line needs no display.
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
