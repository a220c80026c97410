// The tray icon's four pictures: each 16 × 16, drawn, told apart.

#include "notify/widgets/tray_pictures.h"

#include <gtest/gtest.h>

#include <QImage>

namespace dorva {
namespace {

// All four pictures, for the per-picture and pairwise checks.
constexpr TrayPicture kAll[] = {TrayPicture::kNormal, TrayPicture::kAway, TrayPicture::kEnvelope,
                                TrayPicture::kEmpty};

QImage Drawn(TrayPicture picture) {
    return TrayPixmap(picture).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts pixels with alpha above 128, so faint anti-aliased edges do not count as drawn.
int OpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y).alpha() > 128 ? 1 : 0;
    return count;
}

TEST(TrayPicturesTest, FourPicturesOfSixteenPixelsEachItsOwn) {
    for (const TrayPicture picture : kAll) {
        EXPECT_EQ(Drawn(picture).size(), QSize(16, 16));
        EXPECT_FALSE(TrayIconOf(picture).pixmap(16, 16).isNull());
    }
    // Every ordered pair of distinct pictures must differ, so no two are drawn the same.
    for (const TrayPicture a : kAll)
        for (const TrayPicture b : kAll)
            if (a != b) {
                EXPECT_NE(Drawn(a), Drawn(b)) << int(a) << " and " << int(b);
            }
}

TEST(TrayPicturesTest, ThePicturesFillTheirSquareAndTheBlankIsEmpty) {
    // The thresholds require each picture to cover a fair part of its 256 pixels, while the blank
    // has none.
    EXPECT_GT(OpaquePixels(Drawn(TrayPicture::kNormal)), 200);
    EXPECT_GT(OpaquePixels(Drawn(TrayPicture::kAway)), 40);
    EXPECT_GT(OpaquePixels(Drawn(TrayPicture::kEnvelope)), 140);
    EXPECT_EQ(OpaquePixels(Drawn(TrayPicture::kEmpty)), 0);

    // The letter is pale yellow in the middle.
    const QColor letter = Drawn(TrayPicture::kEnvelope).pixelColor(8, 12);
    EXPECT_GT(letter.red(), 200);
    EXPECT_GT(letter.green(), 200);
    EXPECT_LT(letter.blue(), 190);
}

}  // namespace
}  // namespace dorva
