#pragma once
// The plates of a notice box as a picture of it shows them: dark bands on the light box, each with
// light text on it. Used on a grab of the box in the program and on the screen's pixels of it.

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace kelotest {

struct NoticePlate {
    QRect plate; // the band's dark pixels
    QRect ink;   // the light pixels on it (the text); empty when none
};

inline int Luma(QRgb c) {
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

// The plates between the box's title band and its button row, inside its frame, top to bottom
// (`scale` is the screen's pixels per pixel of the box).
inline std::vector<NoticePlate> NoticePlates(const QImage& box, int scale) {
    constexpr int kDark = 128;
    constexpr int kLight = 170;
    const int firstRow = 12 * scale;
    const int lastRow = std::min(box.height(), 95 * scale);
    const int minDark = 16 * scale;
    std::vector<NoticePlate> plates;
    bool inPlate = false;
    for (int y = firstRow; y <= lastRow; ++y) {
        int dark = 0;
        int left = box.width();
        int right = -1;
        if (y < lastRow) {
            // Inside the box's own frame.
            for (int x = 2 * scale; x < box.width() - 2 * scale; ++x) {
                if (Luma(box.pixel(x, y)) < kDark) {
                    ++dark;
                    left = std::min(left, x);
                    right = x;
                }
            }
        }
        if (dark >= minDark) {
            if (!inPlate) {
                plates.push_back({QRect(QPoint(left, y), QPoint(right, y)), QRect()});
                inPlate = true;
            }
            QRect& plate = plates.back().plate;
            plate.setLeft(std::min(plate.left(), left));
            plate.setRight(std::max(plate.right(), right));
            plate.setBottom(y);
        } else {
            inPlate = false;
        }
    }
    for (NoticePlate& p : plates) {
        for (int y = p.plate.top(); y <= p.plate.bottom(); ++y) {
            for (int x = p.plate.left(); x <= p.plate.right(); ++x) {
                if (Luma(box.pixel(x, y)) > kLight) {
                    p.ink = p.ink.isNull() ? QRect(x, y, 1, 1) : p.ink.united(QRect(x, y, 1, 1));
                }
            }
        }
    }
    return plates;
}

// Whether the plate runs past its text by the same few pixels on the left and on the right, and
// its top and its foot are about as far from the text (the ends of glyphs differ by a pixel or two,
// and a line with descenders inks lower than one without); `why` says what is wrong.
inline bool PlateFitsText(const NoticePlate& p, int scale, std::string& why) {
    if (p.ink.isNull()) {
        why = "no text on the plate";
        return false;
    }
    const int left = p.ink.left() - p.plate.left();
    const int right = p.plate.right() - p.ink.right();
    const int top = p.ink.top() - p.plate.top();
    const int foot = p.plate.bottom() - p.ink.bottom();
    why = "plate " + std::to_string(p.plate.left()) + "-" + std::to_string(p.plate.right()) + " x " +
          std::to_string(p.plate.top()) + "-" + std::to_string(p.plate.bottom()) + ", text " +
          std::to_string(p.ink.left()) + "-" + std::to_string(p.ink.right()) + " x " + std::to_string(p.ink.top()) +
          "-" + std::to_string(p.ink.bottom());
    constexpr int kLeast = 4;  // clear of the plate's ends
    constexpr int kMost = 14;  // and no further from them
    constexpr int kUneven = 3; // the two ends may differ by this much
    return left >= kLeast * scale && right >= kLeast * scale && left <= kMost * scale && right <= kMost * scale &&
           std::abs(left - right) <= kUneven * scale && top >= 2 * scale && foot >= 2 * scale &&
           std::abs(top - foot) <= kUneven * scale;
}

} // namespace kelotest
