// The icon the desktop's menus show (assets/icons/dorva.svg, and the PNG
// pictures drawn from it) and the icon the main window draws for itself are
// one picture: a change to either shows here.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdlib>

#include "lobby/widgets/program_icon.h"

namespace {

QImage Rendered(QSvgRenderer& svg, int size) {
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    svg.render(&painter);
    return picture;
}

struct Difference {
    double mean = 0;      // per channel, 0-255
    int pixelsApart = 0;  // pixels with a channel more than a quarter off
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference difference;
    long total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int channels[] = {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))};
            for (const int c : channels) total += c;
            if (*std::max_element(std::begin(channels), std::end(channels)) > 64) ++difference.pixelsApart;
        }
    }
    difference.mean = double(total) / (4.0 * a.width() * a.height());
    return difference;
}

TEST(ProgramIconPictures, TheMenusIconIsTheWindowsIconAtEverySize) {
    QSvgRenderer svg(QStringLiteral(DORVA_ICON_SVG));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 64, 64));
    const QIcon window = dorva::ProgramIcon();
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        SCOPED_TRACE(size);
        const QImage drawn = window.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(drawn.size(), QSize(size, size));
        const Difference difference = Compare(Rendered(svg, size), drawn);
        // Antialiasing differs a little between the two painters; a moved
        // line, another colour or a missing mark does not stay below this.
        EXPECT_LT(difference.mean, 2.0);
        EXPECT_LE(difference.pixelsApart, size * size / 100);
    }
}

}  // namespace
