// The pop-up note's size from its labels and its place by the pointer, as
// plain arithmetic.

#include "notify/note_geometry.h"

#include <gtest/gtest.h>

namespace dorva {
namespace {

struct PlaceCase {
    const char* what;
    QPoint pointer;
    QRect screen;
    QPoint expected;
};

TEST(NotePlaceTest, AboveThePointerAndClearOfTheRightEdge) {
    const QSize note(120, 40);
    const QRect screen(0, 0, 1920, 1080);
    const PlaceCase cases[] = {
        {"in the open: starts at the pointer, 10 px above it", {500, 700}, screen, {500, 650}},
        {"ends exactly 10 px before the edge: stays", {1790, 1070}, screen, {1790, 1020}},
        {"one pixel further: pushed back to 10 px", {1791, 1070}, screen, {1790, 1020}},
        {"at the tray in the corner", {1915, 1075}, screen, {1790, 1025}},
        {"on a second screen to the right", {3150, 1000}, QRect(1920, 0, 1280, 1024), {3070, 950}},
        {"a panel at the top: below the pointer instead", {1900, 12}, screen, {1790, 36}},
        {"just room above", {100, 50}, screen, {100, 0}},
        {"a screen narrower than the note: its left edge", {50, 500}, QRect(0, 0, 100, 800), {0, 450}},
    };
    for (const PlaceCase& c : cases) EXPECT_EQ(NotePlace(c.pointer, note, c.screen), c.expected) << c.what;
}

TEST(NoteSizeTest, WideEnoughForTheLongerTextAndTallAsTheMessage) {
    const QRect title(4, 2, 120, 15);
    // A short message: the title decides the width (its text and four
    // times its left space).
    EXPECT_EQ(NoteSize(title, QRect(4, 18, 60, 15)), QSize(136, 37));
    // A long one widens the note: its text and its left space on both sides.
    EXPECT_EQ(NoteSize(title, QRect(4, 18, 300, 30)), QSize(308, 52));
}

}  // namespace
}  // namespace dorva
