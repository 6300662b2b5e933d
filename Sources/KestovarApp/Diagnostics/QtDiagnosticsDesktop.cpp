/*
 * Implements the desktop side of diagnostics with Qt and builds the export dialogs.
 * exportDiagnostics opens a non-blocking save dialog; when a file is chosen it composes the about
 * text and hands off to startExport, whose outcome comes back through showFolder or
 * showExportFailure. Both dialogs delete themselves when closed.
 */
#include "KestovarApp/Diagnostics/QtDiagnosticsDesktop.h"

#include "KestovarApp/Diagnostics/DiagnosticsExport.h"
#include "KestovarApp/Diagnostics/DiagnosticsServices.h"
#include "KestovarCore/Clock.h"
#include "KestovarCore/KestovarSettings.h"
#include "KestovarCore/Strings.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

void QtDiagnosticsDesktop::showFolder(const std::filesystem::path& folder) {
    // The folder is passed to the desktop as a file URL.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

void QtDiagnosticsDesktop::showExportFailure() {
    // m_parent is a QPointer, so a parent that was destroyed reads as null and the alert stands
    // alone.
    Diagnostics::makeExportFailureAlert(m_parent)->open();
}

namespace Diagnostics {

QFileDialog* makeSaveDialog(QWidget* parent, const DiagnosticsServices& services) {
    auto* dialog = new QFileDialog(parent);
    // Deletes itself when closed, so no caller owns or frees the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("*.zip"));
    dialog->setDefaultSuffix(QStringLiteral("zip"));
    // The suggested name is built from the current time in the user's time zone.
    dialog->selectFile(qt(DiagnosticsBundle::defaultFileName(services.clock.now(), services.timeZone)));
    return dialog;
}

QMessageBox* makeExportFailureAlert(QWidget* parent) {
    auto* alert = new QMessageBox(parent);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(qt(KestovarCore::t("Could not export diagnostics")));
    alert->setInformativeText(qt(KestovarCore::t("Open the logs folder and send the files by hand.")));
    alert->addButton(qt(KestovarCore::t("OK")), QMessageBox::AcceptRole);
    // With a parent the alert blocks only that window; without one it blocks the whole
    // application.
    alert->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return alert;
}

void exportDiagnostics(QWidget* parent, KestovarSettings settings, DiagnosticsServices& services) {
    QFileDialog* dialog = makeSaveDialog(parent, services);
    // The dialog is the connection's context, so the connection ends when the dialog deletes
    // itself; settings is moved into the lambda and services is held by reference.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [&services, settings = std::move(settings)](const QString& file) {
                         // An empty selection starts nothing.
                         if (file.isEmpty()) {
                             return;
                         }
                         std::string about = DiagnosticsBundle::aboutText(aboutFacts(services), settings);
                         // encodeName gives the path in the local file-system encoding.
                         startExport(std::filesystem::path(QFile::encodeName(file).toStdString()),
                                     std::move(about), services);
                     });
    // open() shows the dialog without running a nested event loop and returns at once.
    dialog->open();
}

} // namespace Diagnostics
