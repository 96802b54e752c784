/*
 * Repeats a count on an engine of its own, set up from the stored source, and reports to an
 * observer what the scan does. The constructor copies the settings, and Run picks the input by the
 * kind of source.
 */
#include "analysis/source_rescan.h"

#include "engine/count_driver.h"

namespace quenlark {

SourceRescan::SourceRescan(const CountedSource& source, FrontEnd& frontEnd)
    : source_(source), caller_(frontEnd), frontEnd_(frontEnd), engine_(frontEnd_), sources_(engine_) {
  engine_.settings = source.settings;
  engine_.ignoreLists = source.ignoreLists;
  engine_.state.blnStartUpCompleted = true;
  engine_.notePhrasesInTable = false;
  sources_.boxes = source.boxes;
  // The scan reads what the count read and writes nothing.
  sources_.boxes.requireOutputFileForManyFiles = false;
  sources_.boxes.extractTextFromDocx = false;
  sources_.walk.patterns = source.patterns;
}

Text SourceRescan::SingleFile() const {
  return source_.boxes.source == SourceKind::kClipboard ? Text() : TrimBlanks(source_.boxes.inputFile);
}

RescanResult SourceRescan::Run(ScanObserver& observer) {
  engine_.BeginCount();
  engine_.WatchScan(&observer);
  switch (source_.boxes.source) {
    // The text comes from the stored source, not from the clipboard as it is now.
    case SourceKind::kClipboard: DoItFromClipboard(engine_, source_.boxes.storedClipboardText); break;
    case SourceKind::kFile: sources_.DoItFromFile(); break;
    case SourceKind::kFolder: sources_.DoItFromFolder(); break;
    case SourceKind::kNone: break;
  }
  // The engine outlives the call but the observer need not, so the pointer is cleared.
  engine_.WatchScan(nullptr);
  // The caller is asked directly as well, because the quiet front end picks up a stop only at
  // every 64th yield and could miss one made near the end.
  return RescanResult{engine_.state.lngTotalNumOccurrences, engine_.state.blnStop || caller_.StopRequested()};
}

}  // namespace quenlark
