// frmUpdate drawn offscreen: the fill covers its share of the bar and
// inverts what lies under it.

#include "update/widgets/frm_update.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <cstdlib>

namespace dorva::test {
namespace {

TEST(FrmUpdate, TheFillCoversItsShareOfTheBarAndInvertsIt) {
    frmUpdate window(nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Automatická aktualizace"));
    EXPECT_EQ(window.size(), QSize(325, 25));
    EXPECT_EQ(window.Status(), QStringLiteral("..."));
    window.SetStatus(QStringLiteral("Stahuje se: 40%"));
    window.SetFill(40);

    const QImage image = window.grab().toImage();
    if (const char* folder = std::getenv("DORVA_SCREEN_DIR"))
        image.save(QString::fromLocal8Bit(folder) + QStringLiteral("/frm_update.png"));
    // Inside the fill (left of its edge at 2 + 321 × 40 % ≈ 130) and past it,
    // away from the centred text.
    EXPECT_EQ(image.pixelColor(10, 12), QColor(0, 0, 128));
    EXPECT_EQ(image.pixelColor(300, 12), QColor(Qt::white));
    EXPECT_EQ(window.accessibleDescription(), QStringLiteral("Stahuje se: 40%"));
}

TEST(FrmUpdate, TheFillStaysWithinTheBar) {
    frmUpdate window(nullptr);
    window.SetFill(250);
    EXPECT_EQ(window.Fill(), 100);
    window.SetFill(-5);
    EXPECT_EQ(window.Fill(), 0);
}

}  // namespace
}  // namespace dorva::test
