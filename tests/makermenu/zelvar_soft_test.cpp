// ZelvarSoft offscreen: the control, its pop-up menu before and after the
// list arrives, and what its items open.

#include "makermenu/widgets/zelvar_soft.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <cstdlib>

#include "foundations/windows1250.h"
#include "tests/makermenu/stamped_program.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

using test::TransferScript;

// Shown() records every separator as this text, so an expected menu can be written as a plain list
// of lines.
const QString kSeparator = QStringLiteral("-");
// The first entry of every menu; triggering it opens the page with the query A=U.
const QString kTitle = QStringLiteral("Zelvar Software ®");
// The disabled line that stands in for the list between the click and the arrival of the answer.
const QString kLoading = QStringLiteral("Načítám informace z internetu...");

// One visible menu entry as the tests compare it: its text, its check mark and whether it can be
// chosen. The defaulted == lets EXPECT_EQ compare whole vectors of them.
struct Line {
    QString text;
    bool checked;
    bool enabled;
    bool operator==(const Line&) const = default;
};

// Lets gtest print a mismatched entry readably, for example "Hra" checked, or "Načítám…" disabled.
std::ostream& operator<<(std::ostream& out, const Line& line) {
    return out << '"' << line.text.toStdString() << '"' << (line.checked ? " checked" : "")
               << (line.enabled ? "" : " disabled");
}

class ZelvarSoftTest : public ::testing::Test {
protected:
    // The menu reports DORVALKY_ONLINE 2.4.3. Only HRA and KRESLENI get a PATH, pointing at files
    // stamped 2.4.0 and 1.2.0, and POCASI gets none. The filled menu later checks exactly those
    // two programs, and only HRA, whose offered version is newer, carries the note.
    ZelvarSoftTest() {
        menu.SetProgram("DORVALKY_ONLINE", 2, 4, 3, "/opt/dorva/dorva");
        settings.Write("HRA", "PATH", test::WriteStampedProgram(dir, "hra", 2, 4, 0));
        settings.Write("KRESLENI", "PATH", test::WriteStampedProgram(dir, "kresleni", 1, 2, 0));
    }

    // A left-button press at (10, 8), inside the fixed 60 × 16 control. Only the press is sent,
    // because the menu is expected to be open as soon as the press arrives.
    void Click() {
        const QPointF at(10, 8);
        QMouseEvent press(QEvent::MouseButtonPress, at, control.mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&control, &press);
    }

    // What the open menu shows, separators as "-".
    std::vector<Line> Shown() const {
        // Hidden actions are skipped, so only what the user would see is compared.
        std::vector<Line> lines;
        for (QAction* action : control.Menu()->actions()) {
            if (!action->isVisible()) continue;
            lines.push_back({action->isSeparator() ? kSeparator : action->text(), action->isChecked(),
                             action->isEnabled()});
        }
        return lines;
    }

    // Returns the first visible action whose text matches exactly, or nullptr. The tests trigger
    // the result directly, so the text must be on the menu.
    QAction* Item(const QString& text) const {
        for (QAction* action : control.Menu()->actions()) {
            if (action->isVisible() && action->text() == text) return action;
        }
        return nullptr;
    }

    // Members are built in declaration order. The scheduler, transfer, settings and directory
    // exist before the menu, which is given the first three, and the menu exists before the
    // control built on it.
    test::ManualScheduler sched;
    test::ScriptedTransfer transfer{sched};
    MemoryMakerSettings settings;
    test::TempDir dir;
    // The base address of every page the items open, as the expected URLs below show.
    MakerMenu menu{"http://maker.test", transfer, sched, settings};
    std::vector<QString> opened;
    // Records each URL fully encoded instead of opening it, so the tests can compare exact query
    // strings.
    ZelvarSoft control{menu, [this](const QUrl& url) { opened.push_back(url.toString(QUrl::FullyEncoded)); }};
};

// A resize to 300 × 80 is ignored, and the control stays 60 × 16.
TEST_F(ZelvarSoftTest, KeepsItsSizeAndIsNamed) {
    control.resize(300, 80);
    EXPECT_EQ(control.size(), QSize(60, 16));
    EXPECT_FALSE(control.accessibleName().isEmpty());
    EXPECT_FALSE(control.Menu()->accessibleName().isEmpty());
    EXPECT_EQ(control.cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ZelvarSoftTest, ShowsTheProgramsWithMarksAndNotes) {
    // The answer comes in Windows-1250 and arrives after 30 on the manual scheduler. Each version
    // field has four digits per part, so 000200050000 is 2.5.0 and is newer than the 2.4.0 stamped
    // for HRA.
    transfer.Expect(TransferScript::Answer(
        Utf8ToCp1250("<CNT>3</CNT><P1><N>Hra</N><I>HRA</I><V>000200050000</V></P1>"
                     "<P2><N>Kreslení & barvy</N><I>KRESLENI</I><V>000100020000</V></P2>"
                     "<P3><N>Počasí</N><I>POCASI</I><V>000300000000</V></P3>"),
        30));
    // Before the answer, the menu opens at once with the title, a separator and the disabled
    // loading line.
    Click();
    EXPECT_TRUE(control.Menu()->isVisible());
    EXPECT_EQ(Shown(), (std::vector<Line>{
                           {kTitle, false, true}, {kSeparator, false, true}, {kLoading, false, false}}));

    // Advancing 100 delivers the answer. The single & in "Kreslení & barvy" appears as && because
    // Qt menu text uses & for shortcuts.
    sched.Advance(100);
    const QString newer = QStringLiteral("Hra (existuje NOVĚJŠÍ VERZE, klikněte sem...)");
    EXPECT_EQ(Shown(), (std::vector<Line>{{kTitle, false, true},
                                          {kSeparator, false, true},
                                          {newer, true, true},
                                          {QStringLiteral("Kreslení && barvy"), true, true},
                                          {QStringLiteral("Počasí"), false, true}}));

    // Set DORVA_SCREEN_DIR to save a picture of the filled menu. adjustSize runs first so the grab
    // covers every item.
    if (const char* screens = std::getenv("DORVA_SCREEN_DIR")) {
        control.Menu()->adjustSize();
        control.Menu()->grab().save(QString::fromLocal8Bit(screens) + QStringLiteral("/maker-menu.png"));
    }

    // Choosing opens the page and leaves the mark as it was.
    Item(newer)->trigger();
    // Počasí has no PATH but still opens its own page with its offered version.
    Item(QStringLiteral("Počasí"))->trigger();
    // The title opens the general page, A=U.
    Item(kTitle)->trigger();
    EXPECT_EQ(opened, (std::vector<QString>{
                          QStringLiteral("http://maker.test/zelvarsoft.php?A=P&P=HRA&V=000200050000"),
                          QStringLiteral("http://maker.test/zelvarsoft.php?A=P&P=POCASI&V=000300000000"),
                          QStringLiteral("http://maker.test/zelvarsoft.php?A=U")}));
    // Triggering an item does not toggle its mark.
    EXPECT_TRUE(Item(newer)->isChecked());
    EXPECT_FALSE(Item(QStringLiteral("Počasí"))->isChecked());

    // The second click shows the same menu and asks nobody.
    control.Menu()->hide();
    // Even 1000 later there is still only the one request, and the menu holds the same five lines
    // as before.
    Click();
    sched.Advance(1000);
    EXPECT_EQ(transfer.Urls().size(), 1u);
    EXPECT_EQ(Shown().size(), 5u);
}

TEST_F(ZelvarSoftTest, SaysSoWhenThereAreNoPrograms) {
    // An empty answer gives a disabled "(Žádné programy)" line in place of the list.
    transfer.Expect(TransferScript::Answer(""));
    Click();
    sched.Advance(100);
    EXPECT_EQ(Shown(), (std::vector<Line>{{kTitle, false, true},
                                          {kSeparator, false, true},
                                          {QStringLiteral("(Žádné programy)"), false, false}}));
}

TEST_F(ZelvarSoftTest, OpensNothingOutsideTheWeb) {
    MakerMenu local{"file:///home", transfer, sched, settings};
    ZelvarSoft other{local, [this](const QUrl& url) { opened.push_back(url.toString()); }};
    transfer.Expect(TransferScript::Answer("<CNT>1</CNT><P1><N>Hra</N><I>HRA</I><V>000200050000</V></P1>"));
    other.ShowMenu(QPoint(0, 0));
    sched.Advance(100);
    for (QAction* action : other.Menu()->actions()) action->trigger();
    EXPECT_TRUE(opened.empty());
}

TEST_F(ZelvarSoftTest, OpensFromTheKeyboard) {
    transfer.Expect(TransferScript::Answer(""));
    // The space key opens the menu as a click does. TabFocus means Tab reaches the control but a
    // click does not focus it.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&control, &space);
    EXPECT_TRUE(control.Menu()->isVisible());
    EXPECT_EQ(control.focusPolicy(), Qt::TabFocus);
}

}  // namespace
}  // namespace dorva
