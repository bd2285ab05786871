/*
 * Plain value types for integer pixel geometry, with the rectangle operations that clipping and
 * merging need. Sizes and containment follow from the excluded edges, and both combining
 * operations rely on IsEmpty.
 */
#pragma once
// Points, sizes and rectangles in device pixels; a rectangle excludes its right and bottom edges.

#include <algorithm>

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static TRect FromBounds(int left, int top, int width, int height) {
        return {left, top, left + width, top + height};
    }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // Inverted edges count as empty too.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint p) const {
        return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
    }

    TRect Intersect(const TRect& other) const {
        TRect r{std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
                std::min(Bottom, other.Bottom)};
        // Columns 0-10 against 20-30 would leave Left 20 and Right 10; the zero rectangle replaces
        // that, so all empty results compare equal.
        return r.IsEmpty() ? TRect{} : r;
    }
    // The smallest rectangle holding both; an empty side does not count.
    TRect Union(const TRect& other) const {
        // A default rectangle lies at the origin, so min and max alone would stretch the result to
        // (0, 0).
        if (IsEmpty()) return other;
        if (other.IsEmpty()) return *this;
        return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
                std::max(Bottom, other.Bottom)};
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};
