/*
 * Reads screens, pointer and height from the Qt toolkit and moves them into a bottom-left space
 * whose origin is the primary screen's bottom-left corner. Each method first fetches the primary
 * screen and returns an empty or zero value when there is none, including when no Qt application
 * object exists. `rootSpace` instead keeps raw toolkit positions and scales sizes by each screen's
 * pixel ratio.
 */
#include "ScreenTopology/QtScreenSource.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

namespace {

QScreen* primaryScreen() {
    return qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
}

// Top-left toolkit geometry to the bottom-left space.
Rect toToolkitSpace(const QRect& rect, const QRect& primary) {
    // With a primary at (0, 0, 1920, 1080) and a screen at (1920, 0, 1280, 1024), the result is
    // (1920, 56, 1280, 1024): y is the primary's bottom minus the screen's bottom.
    return {double(rect.x() - primary.x()),
            double(primary.y() + primary.height() - (rect.y() + rect.height())), double(rect.width()),
            double(rect.height())};
}

} // namespace

std::vector<ScreenEntry> QtScreenSource::screens() const {
    QScreen* primary = primaryScreen();
    if (!primary) {
        return {};
    }
    const QRect primaryGeometry = primary->geometry();
    std::vector<ScreenEntry> entries;
    for (QScreen* screen : QGuiApplication::screens()) {
        // The primary flag comes from pointer identity with the screen fetched above.
        entries.push_back(ScreenEntry{
            .name = screen->name().toStdString(),
            .manufacturer = screen->manufacturer().toStdString(),
            .model = screen->model().toStdString(),
            .serialNumber = screen->serialNumber().toStdString(),
            .frame = toToolkitSpace(screen->geometry(), primaryGeometry),
            .visibleFrame = toToolkitSpace(screen->availableGeometry(), primaryGeometry),
            .scale = screen->devicePixelRatio(),
            .isPrimary = screen == primary,
        });
    }
    return entries;
}

Point QtScreenSource::mouseLocation() const {
    QScreen* primary = primaryScreen();
    if (!primary) {
        return {};
    }
    const QRect primaryGeometry = primary->geometry();
    // On X11 this asks the server for the pointer (QueryPointer) in points.
    const QPoint pos = QCursor::pos();
    return {double(pos.x() - primaryGeometry.x()),
            double(primaryGeometry.y() + primaryGeometry.height() - pos.y())};
}

double QtScreenSource::mainDisplayHeight() const {
    QScreen* primary = primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

RootSpaceMapping QtScreenSource::rootSpace() const {
    QScreen* primary = primaryScreen();
    if (!primary) {
        return {};
    }
    std::vector<RootSpaceMapping::Area> areas;
    for (QScreen* screen : QGuiApplication::screens()) {
        // The toolkit keeps a screen's top-left corner in pixels and divides
        // only its size by the pixel ratio.
        const QRect g = screen->geometry();
        const double ratio = screen->devicePixelRatio();
        // A screen with ratio 2 at (0, 0, 1440, 900) becomes (0, 0, 2880, 1800).
        areas.push_back({Rect{double(g.x()), double(g.y()), g.width() * ratio, g.height() * ratio}, ratio});
    }
    const QRect p = primary->geometry();
    return RootSpaceMapping(std::move(areas), Point{double(p.x()), double(p.y())});
}
