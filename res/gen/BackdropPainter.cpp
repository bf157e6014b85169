/*
 * Paints the skin's background bitmaps in code: the main window face, dialog and popup backdrops,
 * settings pages and small plates. Each image is a Format_RGB32 QImage drawn with CSkinDraw
 * helpers and pal colours at fixed pixel coordinates. The main face is built once and cached, and
 * FaceSlice cuts pieces out of it. Backdrop and Plate paint a fresh image for each SkinRow, chosen
 * by row.variant. Dialog hands any variant it does not handle to Page. Dialogs with rounded
 * corners finish with Border, which ends the painter.
 */
#include "res/gen/BackdropPainter.h"

#include "res/SkinTable.h"
#include "res/gen/GlyphPainter.h"
#include "res/gen/SkinDraw.h"
#include "res/gen/SkinPalette.h"

#include <QPainter>

#include <algorithm>

namespace {

// Size of the main face in pixels. MainFace paints an image of exactly this size, and FaceSlice
// reads its rectangles out of that image.
constexpr int kFaceWidth = 928;
constexpr int kFaceHeight = 698;

// Places on the face that the main window fills with its controls.
const QRect kVideo(53, 72, 815, 548);
const QRect kClockPanel(56, 637, 137, 43);
const QRect kLogo(710, 23, 139, 34);

// Draws the outer outline, then rounds the corners by recolouring them with key. The painter is
// ended first because CutCorners edits the image's pixels directly rather than through p. After
// this call p can no longer draw, which is why every caller returns right after Border.
void Border(QImage& image, QPainter& p, int radius, QRgb key) {
    CSkinDraw::Outline(p, image.rect(), pal::ChromeEdge);
    p.end();
    CSkinDraw::CutCorners(image, image.rect(), radius, key);
}

// A light dialog body with a navy band on top and an outline.
void DialogBody(QPainter& p, const QRect& r, int band) {
    // The gradient covers the whole body first, so the band and its two lines sit on top of it. A
    // band of 0 leaves only the gradient, which is what Firmware and ConnectList ask for.
    CSkinDraw::FillVertical(p, r, pal::Steel0, pal::Steel1);
    if (band > 0) {
        CSkinDraw::Fill(p, QRect(r.left(), r.top(), r.width(), band), pal::Chrome);
        CSkinDraw::HLine(p, r.left(), r.right(), r.top() + 1, pal::ChromeLine);
        CSkinDraw::HLine(p, r.left(), r.right(), r.top() + band - 1, pal::Cyan);
    }
}

// A two-pixel etched rule: a darker line with a white line directly under it.
void Separator(QPainter& p, int x0, int x1, int y) {
    CSkinDraw::HLine(p, x0, x1, y, pal::Steel3);
    CSkinDraw::HLine(p, x0, x1, y + 1, 0xFFFFFFFF);
}

// A sunken box: dark edges on the top and left, white on the bottom and right. The edges are drawn
// on the rectangle's own border pixels, over the fill.
void Recess(QPainter& p, const QRect& r, QRgb fill) {
    CSkinDraw::Fill(p, r, fill);
    CSkinDraw::HLine(p, r.left(), r.right(), r.top(), pal::Steel4);
    CSkinDraw::VLine(p, r.left(), r.top(), r.bottom(), pal::Steel4);
    CSkinDraw::HLine(p, r.left(), r.right(), r.bottom(), 0xFFFFFFFF);
    CSkinDraw::VLine(p, r.right(), r.top(), r.bottom(), 0xFFFFFFFF);
}

// Page pieces.
void PageBase(QPainter& p) {
    // Every page piece works in a fixed frame of 403 by 417 pixels. This fill is the page's base
    // colour, laid down before any band or row.
    CSkinDraw::Fill(p, QRect(0, 0, 403, 417), pal::Steel0);
}

void HeaderBand(QPainter& p, int height) {
    CSkinDraw::Fill(p, QRect(0, 0, 403, height), pal::Steel1);
    // The rule sits on the row just below the band. A height of 25 fills rows 0 to 24 and draws
    // the line on row 25.
    CSkinDraw::HLine(p, 0, 402, height, pal::Steel3);
}

void BottomBar(QPainter& p) {
    // The bar covers rows 392 to 416, the last 25 rows of the page, with its rule on row 391 just
    // above it.
    CSkinDraw::Fill(p, QRect(0, 392, 403, 25), pal::Steel1);
    CSkinDraw::HLine(p, 0, 402, 391, pal::Steel3);
}

// Tints every second stripe, starting with the second one. Stripes are pitch pixels high and run
// from top toward bottom, and std::min cuts the last one off at bottom. Example with Rows(p, 27,
// 119): stripes start at 27, 50, 73 and 96, and the ones with odd index, at 50 and 96, each get 23
// tinted pixels. With a bottom of 50, only the stripe at 27 exists, at index 0, so nothing is
// tinted.
void Rows(QPainter& p, int top, int bottom, int pitch = 23) {
    for (int y = top, i = 0; y < bottom; y += pitch, ++i) {
        if (i % 2 == 1) {
            CSkinDraw::Fill(p, QRect(1, y, 401, std::min(pitch, bottom - y)), pal::RowTint);
        }
    }
}

void GroupBand(QPainter& p, int top) {
    // save and restore keep the antialiasing, pen and brush local to this band, so later CSkinDraw
    // calls draw as before. The 0.5 offsets put the 1-pixel pen on pixel centres, which keeps the
    // antialiased outline sharp.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(pal::Steel3), 1.0));
    p.setBrush(QColor(pal::RowTint));
    p.drawRoundedRect(QRectF(3.5, top + 0.5, 395, 25), 4, 4);
    p.restore();
}

// In the colour, size and place of the page's own caption labels (bold 9 points, drawn from the
// top left of their box), so that they read as one column with the label of mode 5 below them.
void SpotModeCaptions(QPainter& p) {
    // The four caption boxes stack downward from kCaptionTop in steps of kCaptionPitch. m picks
    // both the box and its text from kCaptions.
    for (int m = 0; m < 4; ++m) {
        const QRect box(spotmode::kCaptionLeft, spotmode::kCaptionTop + spotmode::kCaptionPitch * m,
                        spotmode::kCaptionWidth, spotmode::kCaptionHeight);
        CSkinDraw::Caption(p, box, QString::fromUtf8(spotmode::kCaptions[m]), pal::SlateText, 12,
                           Qt::AlignLeft | Qt::AlignTop);
    }
}

void PageOutline(QPainter& p) {
    // Page draws this last, so the page edge stays visible over every band and stripe.
    CSkinDraw::Outline(p, QRect(0, 0, 403, 417), pal::Steel3);
}

// titled adds a 28-pixel header band at the top. Both forms share the strip from row 86 to 104,
// ruled at 85 and 105, and the grid below it.
void Calendar(QPainter& p, bool titled) {
    PageBase(p);
    if (titled) {
        HeaderBand(p, 28);
    }
    CSkinDraw::Fill(p, QRect(1, 86, 401, 19), pal::Steel1);
    CSkinDraw::HLine(p, 1, 401, 85, pal::Steel3);
    CSkinDraw::HLine(p, 1, 401, 105, pal::Steel3);
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 7; ++col) {
            // Six rows of seven cells, spaced 57 pixels across and 30 down. The last cell, column
            // 6 of row 5, spans x 346 to 397 and y 257 to 281, which stays inside the page.
            const QRect cell(4 + 57 * col, 107 + 30 * row, 52, 25);
            p.save();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(QColor(pal::Steel2), 1.0));
            p.setBrush(QColor(pal::Steel1));
            p.drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
            p.restore();
        }
    }
    BottomBar(p);
}

void Timeline(QPainter& p) {
    PageBase(p);
    // The chart spans x 113 to 401 and y 70 to 374. That fits 16 rows of 19 pixels down and 24
    // hours of 12 pixels across.
    const QRect chart(113, 70, 289, 305);
    // Left of the chosen time the chart shows this quieter copy of the grid.
    CSkinDraw::Fill(p, chart, pal::Steel1);
    // Each of the 16 rows gets a grid line across the chart. Odd rows also tint the label column
    // to the left of the chart, from x 4 to 111.
    for (int n = 0; n < 16; ++n) {
        const int y = 70 + 19 * n;
        if (n % 2 == 1) {
            CSkinDraw::Fill(p, QRect(4, y, 108, 19), pal::RowTint);
        }
        CSkinDraw::HLine(p, 113, 401, y, pal::Steel2);
    }
    // One tick per hour, 12 pixels apart, so hour 24 lands on x 401, the chart's right edge. Every
    // third hour gets a longer tick with its number centred over it in a 24-pixel box. For
    // example, hour 9 sits at x 221 and its box starts at 209.
    for (int hour = 0; hour <= 24; ++hour) {
        const int x = 113 + hour * 12;
        CSkinDraw::VLine(p, x, 64, hour % 3 == 0 ? 69 : 67, pal::Steel4);
        if (hour % 3 == 0) {
            CSkinDraw::Caption(p, QRect(x - 12, 52, 24, 11), QString::number(hour), pal::SlateText, 9);
        }
    }
    // The outline sits one pixel outside the chart, so it frames the grid without covering it.
    CSkinDraw::Outline(p, chart.adjusted(-1, -1, 1, 1), pal::Steel4);
    CSkinDraw::HLine(p, 4, 401, 378, pal::Steel2);
    BottomBar(p);
}

void Schedule(QPainter& p) {
    PageBase(p);
    CSkinDraw::Fill(p, QRect(1, 8, 401, 20), pal::Steel1);
    // 24 hour labels, each 15 pixels high, run from y 30 down to y 389, just above where the
    // vertical rule ends at 390. Odd hours are tinted. Each number is zero-padded and
    // right-aligned 4 pixels in from the label's edge, so hour 7 reads 07.
    for (int hour = 0; hour < 24; ++hour) {
        const QRect label(4, 30 + 15 * hour, 44, 15);
        if (hour % 2 == 1) {
            CSkinDraw::Fill(p, label, pal::RowTint);
        }
        CSkinDraw::Caption(p, label.adjusted(0, 0, -4, 0), QString::asprintf("%02d", hour), pal::SlateText, 10,
                           Qt::AlignRight | Qt::AlignVCenter);
    }
    // These two rules form the grid's corner: one along its top at y 29 and one down its left edge
    // at x 52.
    CSkinDraw::HLine(p, 52, 402, 29, pal::Steel4);
    CSkinDraw::VLine(p, 52, 29, 390, pal::Steel4);
    BottomBar(p);
}

void ChannelBand(QPainter& p) {
    // A taller top band of 61 rows, which the channel-based pages use in place of HeaderBand.
    CSkinDraw::Fill(p, QRect(0, 0, 403, 61), pal::Steel1);
    CSkinDraw::HLine(p, 0, 402, 61, pal::Steel3);
}

void EditorFrame(QPainter& p, const QRect& area) {
    // The area is filled last, inside a 2-pixel frame whose outline lies on the frame's outer
    // edge.
    const QRect frame = area.adjusted(-2, -2, 2, 2);
    CSkinDraw::Fill(p, frame, pal::Steel2);
    CSkinDraw::Outline(p, frame, pal::Steel4);
    CSkinDraw::Fill(p, area, pal::Video);
}

// Draws one settings page, chosen by row.variant, on the fixed 403 by 417 layout. Each case draws
// its pieces in its own order, and PageOutline goes on top of all of them. A variant not listed
// gets only the base and the outline.
QImage Page(const SkinRow& row) {
    QImage image(row.cellWidth, row.height, QImage::Format_RGB32);
    QPainter p(&image);
    PageBase(p);
    switch (row.variant) {
    case backdrop::PageRows:
        Rows(p, 4, 391);
        BottomBar(p);
        break;
    case backdrop::PageColumns:
        Rows(p, 27, 391);
        HeaderBand(p, 25);
        BottomBar(p);
        break;
    case backdrop::PageNames:
        Rows(p, 4, 416);
        break;
    case backdrop::PageCaptions:
        Rows(p, 4, 391);
        BottomBar(p);
        break;
    case backdrop::PageModes:
        Rows(p, 27, 142);
        HeaderBand(p, 25);
        SpotModeCaptions(p);
        BottomBar(p);
        break;
    case backdrop::PageGroups4:
        HeaderBand(p, 25);
        for (int k = 0; k < 4; ++k) {
            // Four bands 92 pixels apart, starting at y 62, so their tops are at 62, 154, 246 and
            // 338.
            GroupBand(p, 62 + 92 * k);
        }
        BottomBar(p);
        break;
    case backdrop::PageGroups8:
        HeaderBand(p, 25);
        for (int k = 0; k < 2; ++k) {
            // Two bands 184 pixels apart, twice the pitch of the four-band page, with tops at 108
            // and 292.
            GroupBand(p, 108 + 184 * k);
        }
        BottomBar(p);
        break;
    case backdrop::PagePlain:
        BottomBar(p);
        break;
    case backdrop::PageOpen:
        HeaderBand(p, 25);
        Rows(p, 27, 73);
        BottomBar(p);
        break;
    case backdrop::PageMotion:
        ChannelBand(p);
        EditorFrame(p, QRect(21, 72, 360, 288));
        BottomBar(p);
        break;
    case backdrop::PageRegion:
        ChannelBand(p);
        EditorFrame(p, QRect(25, 92, 356, 244));
        BottomBar(p);
        break;
    case backdrop::PagePreset:
        ChannelBand(p);
        Rows(p, 72, 165);
        BottomBar(p);
        break;
    case backdrop::PageSchedule:
        Schedule(p);
        break;
    case backdrop::PageCalendar:
        Calendar(p, false);
        break;
    case backdrop::PageBackupCalendar:
        Calendar(p, true);
        break;
    case backdrop::PageTimeline:
        Timeline(p);
        break;
    case backdrop::PageTimeServer:
        HeaderBand(p, 25);
        // The row with id 1809 gets stripes down to 119. Every other row stops at 50.
        Rows(p, 27, row.id == 1809 ? 119 : 50);
        BottomBar(p);
        break;
    case backdrop::PageCity:
        HeaderBand(p, 25);
        Rows(p, 27, 73);
        EditorFrame(p, QRect(13, 97, 380, 200));
        BottomBar(p);
        break;
    default:
        break;
    }
    PageOutline(p);
    return image;
}

// Paints a dialog or popup backdrop sized by row.cellWidth and row.height, prefilled with Steel1.
// Each dialog case returns its own image, and anything unhandled is painted as a page instead.
QImage Dialog(const SkinRow& row) {
    QImage image(row.cellWidth, row.height, QImage::Format_RGB32);
    image.fill(pal::Steel1);
    QPainter p(&image);
    const QRect all = image.rect();
    switch (row.variant) {
    case backdrop::Frame: {
        CSkinDraw::Fill(p, all, pal::Steel1);
        CSkinDraw::Fill(p, QRect(0, 0, 618, 66), pal::Chrome);
        CSkinDraw::HLine(p, 0, 617, 1, pal::ChromeLine);
        CSkinDraw::HLine(p, 0, 617, 65, pal::ChromeEdge);
        // The caption is right-aligned in a box that ends at x 564.
        CSkinDraw::Caption(p, QRect(380, 18, 185, 30), QStringLiteral("KELO1000"), qRgb(0x6F, 0x88, 0xB4), 18,
                           Qt::AlignRight | Qt::AlignVCenter);
        // Two sunken panels side by side, a narrower one from x 13 and a wider, lighter one from x
        // 196. Both sit above the footer, which starts at 509.
        Recess(p, QRect(13, 73, 176, 432), pal::Steel2);
        Recess(p, QRect(196, 82, 405, 419), pal::Steel0);
        CSkinDraw::Fill(p, QRect(1, 509, 616, 36), pal::Steel1);
        Separator(p, 1, 616, 508);
        Border(image, p, 10, pal::Transparent);
        return image;
    }
    case backdrop::MenuPanel:
        CSkinDraw::Fill(p, all, pal::Steel2);
        CSkinDraw::Outline(p, all, pal::Steel4);
        return image;
    case backdrop::MessageBox:
        DialogBody(p, all, 9);
        Separator(p, 1, 306, 95);
        Border(image, p, 8, pal::Transparent);
        return image;
    case backdrop::Firmware:
        DialogBody(p, all, 0);
        Recess(p, QRect(8, 8, 382, 134), pal::Steel0);
        // Six rows of 23 pixels starting at y 15. The odd ones, at 38, 84 and 130, are tinted, and
        // all stay inside the recess's edges at x 8 and 389.
        for (int r = 0; r < 6; ++r) {
            if (r % 2 == 1) {
                CSkinDraw::Fill(p, QRect(9, 15 + 23 * r, 380, 23), pal::RowTint);
            }
        }
        Separator(p, 1, 396, 181);
        Border(image, p, 8, pal::Transparent);
        return image;
    case backdrop::Connect:
        DialogBody(p, all, 9);
        CSkinDraw::Fill(p, QRect(1, 10, 354, 131), pal::Steel1);
        Separator(p, 1, 354, 139);
        Border(image, p, 8, pal::Transparent);
        return image;
    case backdrop::Password:
        DialogBody(p, all, 9);
        CSkinDraw::Fill(p, QRect(1, 10, 354, 35), pal::Steel1);
        Separator(p, 1, 354, 45);
        Border(image, p, 8, pal::Transparent);
        return image;
    case backdrop::ConnectList:
        DialogBody(p, all, 0);
        Recess(p, QRect(9, 11, 416, 372), 0xFFFFFFFF);
        Separator(p, 1, 431, 386);
        Border(image, p, 8, pal::Transparent);
        return image;
    case backdrop::PtzPad: {
        CSkinDraw::Fill(p, all, pal::Chrome);
        CSkinDraw::HLine(p, 1, 145, 1, pal::ChromeLine);
        // The disc and the ring are antialiased and share the centre (74.5, 100.5). Antialiasing
        // is switched off again before Border, so its outline draws crisp.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(pal::ChromeLine), 1.0));
        p.setBrush(QColor(pal::Disc));
        p.drawEllipse(QPointF(74.5, 100.5), 57.5, 57.5);
        p.setPen(QPen(QColor(pal::ChromeLow), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(74.5, 100.5), 26.0, 26.0);
        p.setRenderHint(QPainter::Antialiasing, false);
        Border(image, p, 10, pal::Transparent);
        return image;
    }
    case backdrop::MenuPad:
        CSkinDraw::Fill(p, all, pal::Chrome);
        CSkinDraw::HLine(p, 1, 52, 1, pal::ChromeLine);
        // A null row.label draws an empty caption.
        CSkinDraw::Caption(p, QRect(0, 8, 54, 18), QString::fromUtf8(row.label != nullptr ? row.label : ""),
                           pal::PaleText, 11);
        CSkinDraw::HLine(p, 10, 43, 27, pal::ChromeLine);
        Border(image, p, 8, pal::Transparent);
        return image;
    case backdrop::Keypad:
        // Flat, so the keys' rounded corners blend in everywhere.
        CSkinDraw::Fill(p, all, pal::Steel1);
        Separator(p, 1, 318, 88);
        Separator(p, 1, 318, 157);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(pal::Steel4), 1.0));
        p.setBrush(QColor(0xFFFFFFFF));
        p.drawRoundedRect(QRectF(104.5, 168.5, 61, 27), 3, 3);
        p.setRenderHint(QPainter::Antialiasing, false);
        Border(image, p, 8, pal::Transparent);
        return image;
    case backdrop::ArrangeBar:
    case backdrop::ProgressPopup:
        CSkinDraw::Fill(p, all, pal::Chrome);
        // The highlight spans all.width() - 2, so it fits whatever width the row gives these two
        // popups.
        CSkinDraw::HLine(p, 1, all.width() - 2, 1, pal::ChromeLine);
        Border(image, p, 8, pal::Transparent);
        return image;
    default:
        // Ends the painter on this unused image before Page builds and returns a new one.
        p.end();
        return Page(row);
    }
}

} // namespace

// Builds the face on the first call only: the static is initialised once from the lambda, and
// later calls return a reference to that same image. The steps run in order: gradients, the sunken
// video area, the clock panel, the caption and two outlines. Corner cutting comes last, after
// p.end(), so CutCorners edits the pixels with the painter closed.
const QImage& CBackdropPainter::MainFace() {
    static const QImage face = [] {
        QImage image(kFaceWidth, kFaceHeight, QImage::Format_RGB32);
        image.fill(pal::Chrome);
        QPainter p(&image);
        CSkinDraw::FillVertical(p, QRect(0, 0, kFaceWidth, 18), pal::ChromeHigh, pal::Chrome);
        CSkinDraw::HLine(p, 1, kFaceWidth - 2, 1, pal::ChromeLine);
        CSkinDraw::FillVertical(p, QRect(0, 684, kFaceWidth, 14), pal::Chrome, pal::ChromeLow);
        // Video area, sunk into the face.
        CSkinDraw::Fill(p, kVideo, pal::Video);
        // The sunken edge sits one pixel outside kVideo: dark on the top and left, lighter on the
        // bottom and right, the same arrangement as Recess.
        CSkinDraw::HLine(p, kVideo.left() - 1, kVideo.right() + 1, kVideo.top() - 1, pal::ChromeEdge);
        CSkinDraw::VLine(p, kVideo.left() - 1, kVideo.top() - 1, kVideo.bottom() + 1, pal::ChromeEdge);
        CSkinDraw::HLine(p, kVideo.left() - 1, kVideo.right() + 1, kVideo.bottom() + 1, pal::ChromeLine);
        CSkinDraw::VLine(p, kVideo.right() + 1, kVideo.top() - 1, kVideo.bottom() + 1, pal::ChromeLine);
        // Clock panel: its colour is the digit strips' background.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(pal::LcdEdge), 1.0));
        p.setBrush(QColor(pal::Lcd));
        p.drawRoundedRect(QRectF(kClockPanel).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.setRenderHint(QPainter::Antialiasing, false);
        // Product name where the logo file goes; the logo covers it when present.
        CSkinDraw::Caption(p, kLogo, QStringLiteral("KELO1000"), qRgb(0x8F, 0xA8, 0xD0), 20,
                           Qt::AlignRight | Qt::AlignVCenter);
        CSkinDraw::Outline(p, image.rect(), pal::ChromeEdge);
        CSkinDraw::Outline(p, image.rect().adjusted(1, 1, -1, -1), qRgb(0x22, 0x31, 0x50));
        p.end();
        // Corners are recoloured with RegionKey here, where the dialogs use the Transparent key.
        CSkinDraw::CutCorners(image, image.rect(), 12, pal::RegionKey);
        return image;
    }();
    return face;
}

QImage CBackdropPainter::FaceSlice(const SkinRow& row) {
    // row.variant and row.tone serve here as the slice's x and y on the face. For example, variant
    // 53, tone 72, width 815 and height 548 return exactly the video area.
    return MainFace().copy(row.variant, row.tone, row.cellWidth, row.height);
}

// Pages are also reached through this call, via Dialog's default case.
QImage CBackdropPainter::Backdrop(const SkinRow& row) {
    return Dialog(row);
}

// Paints a small plate stretched to the row's size. Every case draws from all, w and h, so the
// same variant fits any width and height. A variant not listed returns a plain Steel0 image.
QImage CBackdropPainter::Plate(const SkinRow& row) {
    QImage image(row.cellWidth, row.height, QImage::Format_RGB32);
    image.fill(pal::Steel0);
    QPainter p(&image);
    const QRect all = image.rect();
    const int w = all.width();
    const int h = all.height();
    switch (row.variant) {
    case plate::Field:
        CSkinDraw::FillVertical(p, all, 0xFFFFFFFF, qRgb(0xEC, 0xF0, 0xF6));
        CSkinDraw::HLine(p, 0, w - 1, 0, pal::Steel2);
        CSkinDraw::HLine(p, 0, w - 1, h - 1, pal::Steel4);
        break;
    case plate::FieldGroup4:
        CSkinDraw::FillVertical(p, all, qRgb(0xEC, 0xF4, 0xFC), qRgb(0xD2, 0xE4, 0xF6));
        CSkinDraw::HLine(p, 0, w - 1, 0, qRgb(0x9C, 0xBF, 0xE0));
        CSkinDraw::HLine(p, 0, w - 1, h - 1, qRgb(0xB8, 0xD3, 0xEC));
        break;
    case plate::FieldGroup8:
        CSkinDraw::FillVertical(p, all, qRgb(0xEA, 0xF7, 0xF5), qRgb(0xCF, 0xEB, 0xE7));
        CSkinDraw::HLine(p, 0, w - 1, 0, qRgb(0x8F, 0xCB, 0xC2));
        CSkinDraw::HLine(p, 0, w - 1, h - 1, qRgb(0xB2, 0xDE, 0xD8));
        break;
    case plate::NoticeLine:
        CSkinDraw::FillVertical(p, all, pal::ButtonTop, pal::ButtonBottom);
        CSkinDraw::HLine(p, 0, w - 1, 0, pal::ButtonShine);
        CSkinDraw::HLine(p, 0, w - 1, h - 1, pal::ButtonEdge);
        break;
    case plate::DialogLabel:
        image.fill(pal::Steel1);
        // row.tone is passed as the glyph id and drawn in an 11 by 11 box at (3, 2) on the plate.
        CSkinDraw::Cap(p, all, 3.0, {pal::ButtonTop, pal::ButtonBottom, pal::ButtonEdge, pal::ButtonShine});
        CGlyphPainter::Draw(p, row.tone, QRectF(3, 2, 11, 11), pal::LightCyan);
        break;
    case plate::StatusArea:
        image.fill(pal::Steel1);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(pal::LcdEdge), 1.0));
        p.setBrush(QColor(pal::Lcd));
        // The same rounded LCD look as the clock panel on the main face, plus a dark line on row 1
        // inset 5 pixels from each side.
        p.drawRoundedRect(QRectF(all).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setRenderHint(QPainter::Antialiasing, false);
        CSkinDraw::HLine(p, 5, w - 6, 1, qRgb(0x1C, 0x2C, 0x47));
        break;
    case plate::TitleBand:
        CSkinDraw::Cap(p, all, 3.0, {pal::ButtonTop, pal::ButtonBottom, pal::ButtonEdge, pal::ButtonShine});
        CSkinDraw::HLine(p, 4, w - 5, h - 2, pal::Cyan);
        break;
    case plate::RowBand:
        CSkinDraw::FillVertical(p, all, pal::RowTint, pal::Steel1);
        CSkinDraw::HLine(p, 0, w - 1, 0, 0xFFFFFFFF);
        CSkinDraw::HLine(p, 0, w - 1, h - 1, pal::Steel2);
        break;
    case plate::EventBand:
        CSkinDraw::Cap(p, all, 3.0,
                       {qRgb(0xEC, 0xF4, 0xFC), qRgb(0xDD, 0xEB, 0xF8), qRgb(0xB8, 0xD3, 0xEC), 0xFFFFFFFF});
        break;
    case plate::PlayStrip:
        image.fill(pal::Lcd);
        CSkinDraw::HLine(p, 0, w - 1, 0, pal::LcdEdge);
        CSkinDraw::HLine(p, 0, w - 1, h - 1, pal::LcdEdge);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(pal::GreenLamp));
        // The play triangle spans x 6 to 12 and is centred on y 7. The caption starts at x 16,
        // just past it.
        p.drawPolygon(QPolygonF(QList<QPointF>{{6, 3.5}, {12, 7}, {6, 10.5}}));
        p.setRenderHint(QPainter::Antialiasing, false);
        CSkinDraw::Caption(p, QRect(16, 0, 80, h), QStringLiteral("PLAYBACK"), pal::GreenLamp, 9,
                           Qt::AlignLeft | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return image;
}
