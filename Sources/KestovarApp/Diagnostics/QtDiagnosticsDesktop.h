#pragma once

#include "KestovarApp/Diagnostics/DiagnosticsDesktop.h"

#include <QPointer>
#include <QWidget>

// The file manager through the desktop's URL handler, and the warning as a
// window-modal message box that does not block the event loop.
class QtDiagnosticsDesktop final : public DiagnosticsDesktop {
public:
    // `parent` may be null or go away; the warning then stands alone.
    explicit QtDiagnosticsDesktop(QWidget* parent = nullptr) : m_parent(parent) {}

    void showFolder(const std::filesystem::path& folder) override;
    void showExportFailure() override;

private:
    QPointer<QWidget> m_parent;
};
