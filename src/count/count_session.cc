/*
 * Builds the parts of a session around one engine and copies a SettingsModel into them. The
 * constructor hands the same engine to the sources, the words to ignore and the listing, so they
 * share its run state and phrase table. ApplySettingsToSession then spreads the model over these
 * parts, translating its source and filter choices into each part's own enumeration. The input
 * file, folder and output options are stored twice, once for the sources and once for the listing,
 * and must stay in step.
 */
#include "count/count_session.h"

#include "sources/path_utilities.h"

namespace quenlark {

// The engine is declared ahead of the parts whose constructors take it, so it is built before them
// and outlives them; keep that order in the class. The folder maker is only registered here, and a
// folder is created when it is called.
CountSession::CountSession(FrontEnd& frontEnd, const MessageCatalogue& catalogue, InputBox& inputBox,
                           const std::filesystem::path& programFolder, ListingBox* listingBox)
    : engine(frontEnd),
      sources(engine, &catalogue),
      wordsToIgnore(engine, programFolder),
      listing(engine, catalogue, inputBox, listingBox),
      catalogue_(catalogue) {
  // A count over its memory limit writes its table into a private
  // temporary folder of its own.
  engine.spill.SetFolderMaker([] { return TextToPath(CreateTempFolder(kDocxTempPrefix, false)); });
}

namespace {

// A value that no case names falls through to the single file, as it does in ReportSourceOf.
SourceKind SourceKindOf(TextSource source) {
  switch (source) {
    case TextSource::kClipboard: return SourceKind::kClipboard;
    case TextSource::kSingleFile: return SourceKind::kFile;
    case TextSource::kFolder: return SourceKind::kFolder;
  }
  return SourceKind::kFile;
}

ReportSource ReportSourceOf(TextSource source) {
  switch (source) {
    case TextSource::kClipboard: return ReportSource::kClipboard;
    case TextSource::kSingleFile: return ReportSource::kSingleFile;
    case TextSource::kFolder: return ReportSource::kFolder;
  }
  return ReportSource::kSingleFile;
}

FilterMode FilterModeOf(FilterButton button) {
  switch (button) {
    case FilterButton::kAllWords: return FilterMode::kAllWords;
    case FilterButton::kSameOrder: return FilterMode::kSameOrder;
    case FilterButton::kSubphrase: return FilterMode::kSubphrase;
  }
  return FilterMode::kAllWords;
}

}  // namespace

void ApplySettingsToSession(const SettingsModel& model, CountSession& session) {
  // Replaces the whole settings object, including AllowedExtraChars and blnThereAreWordsToIgnore,
  // which BeginCount derives. It must therefore run before BeginCount, not after it.
  session.engine.settings = model.count;

  SourceBoxes& boxes = session.sources.boxes;
  boxes.source = SourceKindOf(model.source);
  boxes.inputFile = model.txbInputFile;
  boxes.outputFile = model.txbOutputFile;
  boxes.disableOutputToFile = model.chkDisableOutputToFile;
  boxes.folder = model.txbFolder;
  boxes.includeSubfolders = model.chkIncludeSubfolders;
  boxes.extractTextFromDocx = model.chkExtractTextFromDocx;
  FilePatterns& patterns = session.sources.walk.patterns;
  GetFileFilepathSpecifications(kFilePatternBox, model.txbFilePatterns, patterns);
  GetFileFilepathSpecifications(kExcludedFragmentBox, model.txbExcludedFragments, patterns);

  ReportSettings& report = session.listing.settings;
  report.cboDisplayFormat = model.cboDisplayFormat;
  report.cboWordOrder = model.cboWordOrder;
  report.chkDisplayRelativeFrequency = model.chkDisplayRelativeFrequency;
  report.txbFilterWords = model.txbFilterWords;
  report.filterMode = FilterModeOf(model.filterButton);
  report.source = ReportSourceOf(model.source);
  report.txbInputFile = model.txbInputFile;
  report.txbFolder = model.txbFolder;
  report.chkIncludeSubfolders = model.chkIncludeSubfolders;
  report.outputFile.path = model.txbOutputFile;
  report.outputFile.chkDisableOutputToFile = model.chkDisableOutputToFile;
  // Called once the path and the check box are both stored, so that it works on the new values.
  report.outputFile.UpdateDisableBox();
  report.chkWarnOnOverwrite = model.chkWarnOnOverwrite;
}

}  // namespace quenlark
