#include "chat/widgets/frm_chat_pattern.h"

#include <QKeyEvent>
#include <QResizeEvent>

#include "serverlink/ports/window_text.h"

namespace dorva {

namespace {

constexpr int kButtonWidth = 75;

// The window's inside: the view down to 2 pixels above the input line, the
// input line 2 pixels above the lower edge, the button 1 pixel right of it.
class ChatPane final : public QWidget {
public:
    ChatPane(ChatWindow& view, QLineEdit& input, QPushButton& button)
        : view_(view), input_(input), button_(button) {
        setAutoFillBackground(true);
        view.setParent(this);
        input.setParent(this);
        button.setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        const int w = width();
        const int lineHeight = input_.sizeHint().height();
        const int lineTop = height() - 2 - lineHeight;
        const int lineWidth = std::max(0, w - kButtonWidth - 2);
        input_.setGeometry(0, lineTop, lineWidth, lineHeight);
        button_.setGeometry(lineWidth + 1, lineTop, kButtonWidth, lineHeight);
        view_.setGeometry(0, 0, w, std::max(0, lineTop - 2));
    }

private:
    ChatWindow& view_;
    QLineEdit& input_;
    QPushButton& button_;
};

bool ModifierOnly(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

}  // namespace

frmChatPattern::frmChatPattern(int slot, const std::string& user, ChatHost& host, QWidget* parent)
    : ChatSlotWindow(slot, user, parent),
      view_(new ChatWindow),
      txtMsg_(new QLineEdit),
      cmdSend_(new QPushButton(QStringLiteral("Odeslat"))),
      logic_(slot, host, *this) {
    setWidget(new ChatPane(*view_, *txtMsg_, *cmdSend_));
    txtMsg_->setObjectName(QStringLiteral("txtMsg"));
    cmdSend_->setObjectName(QStringLiteral("cmdSend"));
    view_->setObjectName(QStringLiteral("ChatWindow"));
    txtMsg_->setAccessibleName(QStringLiteral("Zpráva"));
    cmdSend_->setAccessibleName(QStringLiteral("Odeslat"));
    cmdSend_->setDefault(true);
    connect(cmdSend_, &QPushButton::clicked, this, &frmChatPattern::Send);
    connect(txtMsg_, &QLineEdit::returnPressed, this, &frmChatPattern::Send);
    // The window sees each key before the controls other than the input line.
    view_->installEventFilter(this);
    view_->CopyBox().installEventFilter(this);
    view_->ScrollBar().installEventFilter(this);
    cmdSend_->installEventFilter(this);
    setFocusProxy(txtMsg_);
    logic_.SetChatUser(user);
}

void frmChatPattern::AddMsg(const std::string& from, const std::string& text, std::optional<Colour> colour) {
    const Colour c = colour.value_or(Colour{});
    view_->AddMsg(ToQString(from), ToQString(text), QColor(c.red, c.green, c.blue));
}

void frmChatPattern::AddToHistory(const std::string& from, const std::string& text, const std::string& date) {
    // The message is on screen already; a history that cannot be written
    // stays as it was on the disk and only misses this record next time.
    (void)logic_.AddToHistory(from, text, date);
}

void frmChatPattern::ClearInput() {
    txtMsg_->clear();
}

void frmChatPattern::SetInputEnabled(bool enabled) {
    txtMsg_->setEnabled(enabled);
    cmdSend_->setEnabled(enabled);
}

void frmChatPattern::Send() {
    if (!cmdSend_->isEnabled()) return;
    logic_.Send(FromQString(txtMsg_->text()));
}

// Typing while the view, its copy box or the button has the focus goes to
// the input line. Shortcuts (Ctrl, Alt) and modifier keys on their own stay
// with the control, so the copy box still copies what is selected in it.
bool frmChatPattern::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !txtMsg_->isEnabled())
        return ChatSlotWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (ModifierOnly(key->key()) || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return ChatSlotWindow::eventFilter(watched, event);
    txtMsg_->setFocus(Qt::OtherFocusReason);
    txtMsg_->end(false);
    if (const std::optional<char> typed =
            ChatConversation::TypedCharacter(key->key(), modifiers == Qt::ShiftModifier))
        txtMsg_->insert(ToQString(std::string(1, *typed)));
    return true;
}

}  // namespace dorva
