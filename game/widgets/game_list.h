#pragma once
// GameList: the lobby's list of open games, three text lines a row on
// alternating colours with a nought and a cross, a scroll bar, a selection
// mark that inverts the row it covers and a frame around the row under the
// pointer. The dispatcher rebuilds it whole (Clear, AddGame ... done); the
// rows appear together when the last one has been added, so a rebuild never
// shows a half-made list. A double click on a selected row asks to open its
// game. Only the rows in view are painted, so a rebuild costs the same with
// ten games or ten thousand.

#include <QWidget>
#include <string>

#include "game/game_list_model.h"
#include "platform/widgets/accessible_rows.h"

class QScrollBar;

namespace dorva {

class GameList : public QWidget, public AccessibleRows {
    Q_OBJECT
public:
    explicit GameList(QWidget* parent = nullptr);
    ~GameList() override;

    void Clear();
    // One game record "G"n; `done` marks the last, after which the list shows.
    void AddGame(const std::string& gameData, bool done = false);

    int OLSelected() const { return model_.OLSelected(); }
    const std::string& OLSelectedItem() const { return model_.OLSelectedItem(); }
    const GameListModel& Model() const { return model_; }

    // Selects row `row` and opens its game, as a double click on it does.
    void OpenRow(int row);
    // Row `row` (1 for the first) in the widget's coordinates.
    QRect RowRect(int row) const;

    // The shown rows to a screen reader, each named by its three lines; a
    // press opens the row's game as a double click does.
    int AccessibleRowCount() const override { return model_.ShownCount(); }
    QString AccessibleRowText(int index, QAccessible::Text text) const override;
    QRect AccessibleRowRect(int index) const override { return RowRect(index + 1); }
    bool AccessibleRowSelected(int index) const override { return model_.MarkRow() == index + 1; }
    bool AccessibleRowsPressable() const override { return true; }
    void PressAccessibleRow(int index) override { OpenRow(index + 1); }

signals:
    // A selected row was clicked.
    void OnClick();
    // A selected row was double-clicked: open the game `gameId`.
    void OnDoubleClick(const std::string& gameId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    // y in the widget → y in the list.
    long long ListY(int y) const;
    long long ListTop() const;
    int BarWidth() const;
    int MarkWidth() const;
    void DrawRow(QPainter& painter, const GameRow& row, long long top) const;
    void SetHoverRow(int row);
    void OpenMarkedGame();
    void ApplyScrollRange();
    // A rebuild, told to assistive technology.
    void Rebuilt();

    GameListModel model_;
    QScrollBar* scroll_ = nullptr;
    int hoverRow_ = 0;
};

}  // namespace dorva
