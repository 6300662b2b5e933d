/*
 * A screen source that returns exactly what its setters stored. Until something is set, it reports
 * no screens, a default-constructed pointer location and a main display height of 0.
 */
#pragma once

#include "ScreenTopology/ScreenSource.h"

#include <utility>

class FakeScreenSource final : public ScreenSource {
public:
    std::vector<ScreenEntry> screens() const override { return m_screens; }
    Point mouseLocation() const override { return m_mouseLocation; }
    double mainDisplayHeight() const override { return m_mainDisplayHeight; }

    void setScreens(std::vector<ScreenEntry> screens) { m_screens = std::move(screens); }
    void setMouseLocation(Point location) { m_mouseLocation = location; }
    void setMainDisplayHeight(double height) { m_mainDisplayHeight = height; }

private:
    std::vector<ScreenEntry> m_screens;
    Point m_mouseLocation;
    double m_mainDisplayHeight = 0;
};
