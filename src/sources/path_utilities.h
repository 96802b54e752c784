// Small operations on paths, files and folders shared by the text sources,
// the word lists and the persisted settings. Paths are held as Text, the form
// in which the user types and sees them; "/" is the separator; positions are
// 1-based. Only TextToPath and PathToText turn them into file-system paths.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/text.h"

namespace quenlark {

// File-system path of a path text. Characters that stood for bytes outside
// valid UTF-8 in a listed name (see PathToText) become those bytes again, so
// that every name a folder listing gives can be opened again.
std::filesystem::path TextToPath(const Text& path);
// Text of a file-system path: UTF-8 decoded; a byte that is not part of valid
// UTF-8 becomes U+DC00 plus the byte (it cannot occur in typed text).
Text PathToText(const std::filesystem::path& path);

// The part after the last "/"; empty when the path has no "/". Lower-cased
// with the engine's lower-casing when `lowerCase` is set.
Text GetFileName(const Text& path, bool lowerCase = false);
// The part of the file-name part after its last period, without the period;
// empty when there is none. A path without any "/" counts as a file name.
Text GetFileExtension(const Text& path, bool lowerCase = false);
// The part up to and including the last "/"; empty when there is none.
Text GetFolderPart(const Text& path);
// The name up to and including its last period followed by the extension, or
// the name, a period and the extension when the name has no period.
Text ChangeExtension(const Text& name, const Text& extension);

// False for an empty path; otherwise true when the path names a regular file
// (a symbolic link to one included).
bool FileExists(const Text& path);
// False for an empty path; otherwise true when anything is there: a file, a
// folder, a device or a pipe (a symbolic link is followed). Only the status
// is read; nothing is opened.
bool PathExists(const Text& path);
// True when the trimmed path names an existing folder.
bool IsDirectory(const Text& path);
// Length of an existing file in bytes, or -1.
std::int64_t FileLength(const Text& path);

// "The same file" for paths: equal texts, or two existing paths that name the
// same file. Paths are never compared ignoring case.
bool SamePath(const Text& a, const Text& b);

// One folder's entries as a folder walk sees them: its files (regular files
// and symbolic links to them) and its subfolders (real folders only: a
// symbolic link to a folder is not followed, so a walk can never loop), each
// in ascending byte order of their names so that the same folder always
// gives the same order. Unreadable folders give empty lists.
struct FolderListing {
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> subfolders;
};
FolderListing ListFolder(const std::filesystem::path& folder);

// Number of files directly in the folder: all of them for the pattern "*.*",
// otherwise those whose names match the pattern (MatchFilePattern).
int CountFilesInFolder(const Text& folder, const Text& pattern);
// Number of subfolders directly in the folder.
int CountSubfolders(const Text& folder);

// The user's data folder (XDG_DATA_HOME, else ~/.local/share) followed by
// "/", the subfolder name, which is created when missing, "/" and the file
// name. Used for the state file.
Text GetAppDataFolder(const Text& fileName, const Text& subfolderName);

// Creates every missing folder along the path; false when one cannot be made.
bool CreateFolderPath(const Text& path);
// Deletes the folder and everything in it. Symbolic links inside are removed,
// never followed; a path that is itself a symbolic link is refused. False on
// failure.
bool DeleteFolder(const Text& path);
// The base folder for temporary folders: the system's temporary folder,
// without a trailing "/"; empty when there is none.
Text GetTempBase();

}  // namespace quenlark
