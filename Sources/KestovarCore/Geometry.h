#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

// Plane geometry in points, double precision. The placement engine works in the
// snapshot's top-left space (origin at the main display's top-left corner, y
// growing downward), so minY is a top edge and maxY a bottom edge there.

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

// Origin and size; equality compares the four components exactly. Rectangles
// held in values are standardised (non-negative width and height), but the
// edge accessors also answer correctly for a negative size.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static constexpr Rect fromEdges(double minX, double minY, double maxX, double maxY) {
        return {minX, minY, maxX - minX, maxY - minY};
    }
    static constexpr Rect make(Point origin, Size size) {
        return {origin.x, origin.y, size.width, size.height};
    }

    constexpr double minX() const { return width < 0 ? x + width : x; }
    constexpr double maxX() const { return width < 0 ? x : x + width; }
    constexpr double minY() const { return height < 0 ? y + height : y; }
    constexpr double maxY() const { return height < 0 ? y : y + height; }
    constexpr double midX() const { return x + width / 2; }
    constexpr double midY() const { return y + height / 2; }
    constexpr Point origin() const { return {x, y}; }
    constexpr Size size() const { return {width, height}; }
    constexpr Point center() const { return {midX(), midY()}; }
    constexpr double area() const { return width * height < 0 ? -(width * height) : width * height; }
    constexpr bool isEmpty() const { return width == 0 || height == 0; }

    constexpr Rect standardized() const { return fromEdges(minX(), minY(), maxX(), maxY()); }
    constexpr Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    // Positive insets shrink; the result is standardised and never has a negative size.
    constexpr Rect insetBy(double dx, double dy) const {
        const Rect r = standardized();
        const double w = std::max(0.0, r.width - 2 * dx);
        const double h = std::max(0.0, r.height - 2 * dy);
        return {r.x + dx, r.y + dy, w, h};
    }
    // Smallest rectangle with integral edges that contains this one.
    Rect integral() const {
        return fromEdges(std::floor(minX()), std::floor(minY()), std::ceil(maxX()), std::ceil(maxY()));
    }

    // Half-open, like the toolkit's: the right and bottom edges are outside.
    constexpr bool contains(Point p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    // Closed: a rectangle sharing an edge with this one is still contained.
    constexpr bool contains(const Rect& other) const {
        return other.minX() >= minX() && other.maxX() <= maxX() && other.minY() >= minY() &&
               other.maxY() <= maxY();
    }
    // True only when the two share some area; rectangles that merely touch do not intersect.
    constexpr bool intersects(const Rect& other) const {
        return std::max(minX(), other.minX()) < std::min(maxX(), other.maxX()) &&
               std::max(minY(), other.minY()) < std::min(maxY(), other.maxY());
    }
    // The shared area, absent when `intersects` is false.
    constexpr std::optional<Rect> intersection(const Rect& other) const {
        if (!intersects(other)) {
            return std::nullopt;
        }
        return fromEdges(std::max(minX(), other.minX()), std::max(minY(), other.minY()),
                         std::min(maxX(), other.maxX()), std::min(maxY(), other.maxY()));
    }
    // Area shared with `other`; 0 when they do not intersect.
    constexpr double overlapArea(const Rect& other) const {
        const auto common = intersection(other);
        return common ? common->area() : 0;
    }
    // Smallest rectangle containing both.
    constexpr Rect united(const Rect& other) const {
        return fromEdges(std::min(minX(), other.minX()), std::min(minY(), other.minY()),
                         std::max(maxX(), other.maxX()), std::max(maxY(), other.maxY()));
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};
