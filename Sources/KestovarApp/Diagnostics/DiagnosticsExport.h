#pragma once

#include "KestovarCore/Diagnostics/DiagnosticsBundle.h"
#include "KestovarCore/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class QFileDialog;
class QMessageBox;
class QWidget;
struct DiagnosticsServices;
struct KestovarSettings;

// Exporting the diagnostics archive and showing the logs folder.
namespace Diagnostics {

// Each export stages in its own private folder "<temporary>/kestovar-export-XXXXXX".
constexpr std::string_view kExportFolderPrefix = "kestovar-export-";

// The facts of "about.txt" at this moment, in their fixed order.
std::vector<DiagnosticsBundle::Fact> aboutFacts(const DiagnosticsServices& services);

// Flushes the log file, stages the logs, the newest crash reports and
// `about` in a private folder, zips them to `destination`, removes the
// folder and logs the outcome. Blocking: off the main thread. Answers the
// number of reports in the archive.
Result<std::int64_t> writeArchive(const std::filesystem::path& destination, const std::string& about,
                                  const DiagnosticsServices& services);

// `writeArchive` in the background, then on the main thread the archive's
// folder is shown, or the failure.
void startExport(std::filesystem::path destination, std::string about, DiagnosticsServices& services);

// From the save dialog to the shown archive or the warning; main thread.
void exportDiagnostics(QWidget* parent, KestovarSettings settings, DiagnosticsServices& services);
// The save dialog, set up but not shown: only "*.zip", suffix "zip", the
// default archive name for now.
QFileDialog* makeSaveDialog(QWidget* parent, const DiagnosticsServices& services);
// The warning shown when an export fails, not shown yet.
QMessageBox* makeExportFailureAlert(QWidget* parent);

// Logs the request, creates the logs folder when missing and shows it; main thread.
void openLogsFolder(DiagnosticsServices& services);

} // namespace Diagnostics
