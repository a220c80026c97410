#pragma once
// A GameList of the lobby panel's width, rebuilt as the dispatcher does it,
// rendered offscreen, and pressed by the mouse events a real click sends.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <string>
#include <vector>

#include "foundations/tag_record.h"
#include "game/widgets/game_list.h"

namespace dorva::test {

inline std::string GameRecord(const std::string& name, const std::string& noughts, const std::string& crosses,
                              const std::string& code, const std::string& id) {
    return MakeTag("NM", name) + MakeTag("KL", noughts) + MakeTag("KR", crosses) + MakeTag("NT", code) +
           MakeTag("ID", id);
}

class GameListFixture : public ::testing::Test {
protected:
    // Shown, as in the lobby panel, so that every resize reaches the list.
    GameListFixture() {
        list.resize(165, 200);
        list.show();
    }

    void Rebuild(const std::vector<std::string>& records) {
        list.Clear();
        for (std::size_t i = 0; i < records.size(); ++i) list.AddGame(records[i], i + 1 == records.size());
    }
    // Games "hra <id>" of adam and eva, being played.
    void RebuildIds(const std::vector<std::string>& ids) {
        std::vector<std::string> records;
        for (const std::string& id : ids) records.push_back(GameRecord("hra " + id, "adam", "eva", "1", id));
        Rebuild(records);
    }

    QImage Render() {
        QImage image(list.size(), QImage::Format_RGB32);
        list.render(&image);
        return image;
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(list.mapToGlobal(at)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&list, &event);
    }
    void Click(QPoint at) {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    void DoubleClick(QPoint at) {
        Click(at);
        Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    // A point inside row `row` (1 for the first) with nothing drawn on it.
    static QPoint InRow(int row) { return {120, 45 * (row - 1) + 42}; }

    GameList list;
};

}  // namespace dorva::test
