// Handing an address or a file to the desktop: the link to the online user
// manual, and the clipboard viewer. The desktop's "open" action (xdg-open
// and its kind) stands where Windows has the shell's open verb.
#pragma once

#include <functional>

#include "base/text.h"

class QUrl;
class QWidget;

namespace quenlark::app {

// The address of the online user manual, fixed when the program is built.
Text OnlineManualAddress();

// Opens a web address with the desktop's web browser. Every "http:" in it,
// in any case, becomes "https:" first. When the desktop refuses, shows
// "Error launching web browser, error code = -1." (title "Cannot launch web
// browser", exclamation icon) over `parent` and returns false.
bool LaunchWebPage(QWidget* parent, const Text& address);

// Opens a file with the program the desktop associates with its type; an
// executable file is started itself, as the open action of Windows starts
// a program (this is how the clipboard viewer is opened). When that fails
// and `report` is set, shows "Error when opening file <path>." (title
// "Error", exclamation icon), with the line "Perhaps the file extension has
// no association." when `hint` is set too. Returns true when the request
// was accepted.
bool OpenWithAssociatedProgram(QWidget* parent, const Text& path, bool report, bool hint);

// Starts a program file as a process of its own, without arguments and
// without waiting for it. Reports nothing; returns false when it could not
// be started.
bool StartProgram(const Text& path);

// --- Test hook ------------------------------------------------------------
// Replaces the desktop's open action for addresses and files (the program
// files of StartProgram still start): the opener gets each URL instead and
// answers whether it was accepted. An empty function restores the desktop's.
using UrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(UrlOpener opener);

}  // namespace quenlark::app
