#pragma once
// frmChatPattern: the private chat window of one partner in a slot of the
// main window. The message view across the top, the input line and
// "Odeslat" along the bottom; the conversation's logic (ChatConversation)
// decides, the window shows. Keys pressed anywhere else in the window go to
// the input line.

#include <QLineEdit>
#include <QPushButton>

#include "chat/chat_conversation.h"
#include "chat/widgets/chat_window.h"
#include "lobby/widgets/slot_windows.h"

namespace dorva {

class frmChatPattern final : public ChatSlotWindow, private ChatWindowView {
    Q_OBJECT
public:
    // `host` must outlive the window. The partner's history is shown at once.
    frmChatPattern(int slot, const std::string& user, ChatHost& host, QWidget* parent = nullptr);

    const std::string& ChatUser() const override { return logic_.ChatUser(); }
    // Another partner's name: its history is shown below what is shown.
    void SetChatUser(std::string name) { logic_.SetChatUser(std::move(name)); }

    // ChatPort.
    void AddMsg(const std::string& from, const std::string& text, std::optional<Colour> colour) override;
    void AddToHistory(const std::string& from, const std::string& text, const std::string& date) override;
    void ClearInput() override;
    void EnableInput() override { SetInputEnabled(true); }

    ChatConversation& Logic() { return logic_; }
    ChatWindow& View() { return *view_; }
    QLineEdit& Input() { return *txtMsg_; }
    QPushButton& SendButton() { return *cmdSend_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ChatWindowView.
    void ShowMessage(const std::string& from, const std::string& text,
                     std::optional<Colour> colour) override {
        AddMsg(from, text, colour);
    }
    void SetInputEnabled(bool enabled) override;

    void Send();

    ChatWindow* view_;
    QLineEdit* txtMsg_;
    QPushButton* cmdSend_;
    ChatConversation logic_;
};

}  // namespace dorva
