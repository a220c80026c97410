/*
 * Builds the chat panel of a game window: a caption, a read-only chat view whose vertical scroll
 * bar is always shown, an input line limited to kMaxMessage characters and a send button, all in a
 * small font on grey. The button and Enter both emit SendClicked with the input text. The panel
 * neither clears the input nor adds the line to the chat; SetChatText, ClearChatInput and
 * EnableSend are called from outside. resizeEvent places the children at fixed pixel offsets.
 */
#include "game/widgets/game_chat_area.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "game/widgets/panel_caption.h"
#include "game/widgets/widget_colour.h"

namespace dorva {

namespace {

constexpr Colour kAreaGrey{128, 128, 128};
constexpr double kChatPoints = 7;
constexpr int kInputHeight = 17;
constexpr int kSendWidth = 56;

}  // namespace

GameChatArea::GameChatArea(QWidget* parent)
    : QWidget(parent),
      caption_(new PanelCaption(QStringLiteral("Chat této hry"), this)),
      txtChat_(new QPlainTextEdit(this)),
      txtMyMsg_(new QLineEdit(this)),
      cmdSend_(new QPushButton(QStringLiteral("Odeslat"), this)) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ToQColor(kAreaGrey));
    setPalette(palette);
    setAutoFillBackground(true);

    const QFont small = GameWindowFont(kChatPoints);
    txtChat_->setObjectName(QStringLiteral("txtChat"));
    txtChat_->setAccessibleName(QStringLiteral("Chat této hry"));
    txtChat_->setReadOnly(true);
    txtChat_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtChat_->setFont(small);
    txtMyMsg_->setObjectName(QStringLiteral("txtMyMsg"));
    txtMyMsg_->setAccessibleName(QStringLiteral("Vaše zpráva"));
    txtMyMsg_->setMaxLength(kMaxMessage);
    txtMyMsg_->setFont(small);
    cmdSend_->setObjectName(QStringLiteral("cmdSend"));
    cmdSend_->setFont(small);

    // The text goes out as it is, empty or not.
    connect(cmdSend_, &QPushButton::clicked, this, [this] { emit SendClicked(txtMyMsg_->text()); });
    // Enter does what the window's default button would: nothing while it is disabled.
    connect(txtMyMsg_, &QLineEdit::returnPressed, this, [this] {
        // click() emits clicked, so Enter takes the same path as a mouse click.
        if (cmdSend_->isEnabled()) cmdSend_->click();
    });
}

void GameChatArea::SetChatText(const QString& text) {
    QScrollBar* bar = txtChat_->verticalScrollBar();
    // setPlainText puts the view back at the top, so the position is saved first; if the new text
    // is shorter, setValue is clamped to the bar's new maximum.
    const int at = bar->value();
    txtChat_->setPlainText(text);
    bar->setValue(at);
}

void GameChatArea::ClearChatInput() {
    txtMyMsg_->clear();
}

void GameChatArea::EnableSend(bool enabled) {
    cmdSend_->setEnabled(enabled);
}

void GameChatArea::resizeEvent(QResizeEvent*) {
    // The input line 2 pixels above the lower edge from 4 pixels in; the
    // button 3 pixels from the right; the chat between caption and input.
    const int inputY = height() - 2 - kInputHeight;
    const int sendX = width() - 3 - kSendWidth;
    caption_->setGeometry(0, 0, width(), PanelCaption::kHeight);
    // The chat starts 2 pixels below the caption, 4 pixels in, and ends 3 pixels from the right
    // edge, like the button.
    txtChat_->setGeometry(4, PanelCaption::kHeight + 2, width() - 3 - 4,
                          height() - PanelCaption::kHeight - kInputHeight - 6);
    txtMyMsg_->setGeometry(4, inputY, sendX - 3 - 4, kInputHeight);
    cmdSend_->setGeometry(sendX, inputY, kSendWidth, kInputHeight);
}

}  // namespace dorva
