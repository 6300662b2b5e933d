/*
 * Builds the status icon with a one-item menu whose Quit action ends the application's event loop;
 * the icon stays hidden until show() is called.
 */
#include "KestovarApp/TrayApp.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

// A small drawn icon, so the app needs no image resources yet.
QIcon makeIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2f, 0x80, 0xed));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(3, 3, 26, 26), 8, 8);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(11, 11, 10, 10));
    return QIcon(pixmap);
}

} // namespace

// The menu has no Qt parent and is owned here, since a tray icon does not take ownership of its
// context menu; the icon is a child of this object and is deleted with it.
TrayApp::TrayApp(QObject* parent) : QObject(parent), m_menu(std::make_unique<QMenu>()) {
    QAction* quit = m_menu->addAction(QStringLiteral("Quit Kestovar"));
    connect(quit, &QAction::triggered, qApp, &QApplication::quit);
    m_icon = new QSystemTrayIcon(makeIcon(), this);
    m_icon->setToolTip(QStringLiteral("Kestovar"));
    m_icon->setContextMenu(m_menu.get());
}

TrayApp::~TrayApp() = default;

void TrayApp::show() {
    m_icon->show();
}
