#pragma once
// OnlineList: the players present, in the lobby panel. Each OLAddUser draws
// one row into an off-screen picture; the last one (done) shows the whole
// picture in one step, with the scroll bar and the selection marker. The
// pointer only looks rows up: hover frame, tooltip, envelope, click.

#include <QImage>
#include <QScrollBar>
#include <QWidget>
#include <string>

#include "lobby/online_list_model.h"
#include "platform/widgets/accessible_rows.h"
#include "serverlink/ports/lobby_lists_port.h"

namespace dorva {

class OnlineList : public QWidget, public PlayersListPort, public AccessibleRows {
    Q_OBJECT
public:
    OnlineList(const SessionPort& session, UserDirectoryPort& directory, QWidget* parent = nullptr);

    // PlayersListPort.
    void OLClear() override;
    void OLAddUser(const std::string& userData, bool done) override;
    std::string OlListText() const override { return model_.OlListText(); }

    int OLSelected() const { return model_.OLSelected(); }
    std::string OLSelectedItem() const { return model_.OLSelectedItem(); }
    const OnlineListModel& Model() const { return model_; }

    // The row texts as the widget shows them (accessibility, tests).
    QString RowName(int r) const;
    QString RowDescription(int r) const;
    // Where row r lies on the widget now (it scrolls); empty when hidden.
    QRect RowRect(int r) const;
    // The font a row's name was printed in.
    NameFont RowFont(int r) const;

    // Whether the selection marker and the hover frame are shown, and on
    // which row (1-based).
    int MarkerRow() const { return markerRow_; }
    int HoverRow() const { return hoverRow_; }
    QScrollBar* ScrollBar() const { return scroll_; }
    QString CurrentToolTip() const { return toolTip_; }

    // The rows to a screen reader: named by the name as the list shows it,
    // described by the number and the tooltip's text.
    int AccessibleRowCount() const override { return model_.RowCount(); }
    QString AccessibleRowText(int index, QAccessible::Text text) const override;
    QRect AccessibleRowRect(int index) const override { return RowRect(index + 1); }
    bool AccessibleRowSelected(int index) const override { return markerRow_ == index + 1; }
    // A row's press is a click on its envelope: the chat with that player.
    bool AccessibleRowsPressable() const override { return true; }
    void PressAccessibleRow(int index) override;

signals:
    // The envelope of someone else's row was clicked: open a private chat.
    void ChatRequested(const std::string& user);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    int ScrollBarWidth() const;
    int ListTop() const;
    bool OverList(const QPoint& pos) const;
    void StartPicture();
    void DrawRow(int r, const PlayerRow& row);
    void FinishList();
    void RenderAll();
    void LayoutScrollBar();
    void SetMarker(int row);
    void SetHover(int row);
    void RowsChanged();
    void ScrollRange();

    OnlineListModel model_;
    QScrollBar* scroll_;
    QImage offscreen_;  // rows drawn since OLClear; capacity grows by doubling
    QImage shown_;      // the finished picture on the visible list
    int offscreenWidth_ = 0;
    int shownRows_ = 0;
    int listHeight_ = 0;
    bool listVisible_ = false;
    QColor containerColour_;
    QColor listColour_;
    int markerRow_ = 0;
    int hoverRow_ = 0;
    QString toolTip_;
    std::vector<NameFont> rowFonts_;
    // Fixed for one rebuild: the row font and the scroll bar's width.
    QFont rowFont_;
    int rowScrollBarWidth_ = 0;
};

}  // namespace dorva
