#pragma once
// GameChatArea: the left part of a game window's lower panel, under the
// caption "Chat této hry": the chat as the server last sent it (`txtChat`),
// the line being written (`txtMyMsg`) and "Odeslat" (`cmdSend`). Nothing is
// drawn locally when a line is sent; it shows up with the server's text.

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace dorva {

class PanelCaption;

class GameChatArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxMessage = 256;

    explicit GameChatArea(QWidget* parent = nullptr);

    // The whole chat; the view stays where the reader left it.
    void SetChatText(const QString& text);
    void ClearChatInput();
    void EnableSend(bool enabled);

signals:
    // "Odeslat", or Enter in the input line while "Odeslat" can be used.
    void SendClicked(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PanelCaption* caption_;
    QPlainTextEdit* txtChat_;
    QLineEdit* txtMyMsg_;
    QPushButton* cmdSend_;
};

}  // namespace dorva
