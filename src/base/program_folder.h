// "The program's folder": where the catalogue and the common-word files ship.
#pragma once

#include <filesystem>

namespace quenlark {

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

// The folder that holds the program's data files: the executable's folder
// when the catalogue is there, else an installed share/quenlark beside it.
std::filesystem::path ProgramFolder();

}  // namespace quenlark
