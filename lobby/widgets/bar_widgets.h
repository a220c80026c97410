#pragma once
// The small pieces the main window's bars are made of: the bar that slides
// in from its edge, the steel-blue caption tab behind a bar's title, the
// round connection lamp and the blue underlined link label.

#include <QColor>
#include <QLabel>
#include <QWidget>

namespace dorva {

// A bar docked to an edge of the window. Its content keeps its full size and
// is cut off by the bar while the bar grows, so the controls never squeeze:
// a vertical bar animates its height, a horizontal one its width.
class SlideBar : public QWidget {
    Q_OBJECT
public:
    enum class Edge { kTop, kBottom, kLeft, kRight };

    SlideBar(Edge edge, int fullSize, QWidget* parent = nullptr);

    QWidget* Content() const { return content_; }
    int FullSize() const { return fullSize_; }
    // The animated size: height of a top or bottom bar, width of a side bar.
    void SetSize(int size);
    int Size() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool Vertical() const { return edge_ == Edge::kTop || edge_ == Edge::kBottom; }

    Edge edge_;
    int fullSize_;
    QWidget* content_;
};

// A bar's title in white on a steel-blue tab: a filled rectangle whose right
// end is rounded off by a circle.
class CaptionTab : public QWidget {
    Q_OBJECT
public:
    explicit CaptionTab(const QString& text, QWidget* parent = nullptr);

    QString Text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QColor SteelBlue() { return QColor(70, 130, 180); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kTextLeft = 6;
    QString text_;
};

// The round lamp of the server connection (shSm).
class StatusLamp : public QWidget {
    Q_OBJECT
public:
    explicit StatusLamp(QWidget* parent = nullptr);

    void SetColour(const QColor& colour);
    QColor Colour() const { return colour_; }
    QSize sizeHint() const override { return {12, 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

// A label that looks and acts as a link: blue, underlined, hand pointer. A
// screen reader sees a link with a press action, so the link can be followed
// without a mouse.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    // Follows the link as a click does; a disabled link does nothing.
    void Activate();

signals:
    void Clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Recolour();
};

}  // namespace dorva
