#pragma once

#include <QObject>

#include <memory>

class QMenu;
class QSystemTrayIcon;

// The status icon with its menu; the app has no taskbar presence of its own.
class TrayApp : public QObject {
    Q_OBJECT
public:
    explicit TrayApp(QObject* parent = nullptr);
    ~TrayApp() override;

    void show();

private:
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_icon = nullptr;
};
