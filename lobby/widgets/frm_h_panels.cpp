// The main window's side panels (the lobby on the right, the top 100 on the
// left) and its menus.

#include <QFrame>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QVBoxLayout>

#include "lobby/widgets/frm_h.h"

namespace dorva {

namespace {

// An empty sunken frame that a list of later work fills.
QFrame* ListFrame(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setBackgroundRole(QPalette::Base);
    frame->setAutoFillBackground(true);
    return frame;
}

}  // namespace

void frmH::BuildLobbyPanel() {
    QWidget* content = c_.pctPanel->content();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(5, 5, 4, 4);
    column->setSpacing(3);
    column->addWidget(new CaptionTab(QStringLiteral("Přítomní hráči"), content));
    c_.onlineListArea = ListFrame(content);
    column->addWidget(c_.onlineListArea, 3);

    auto* gamesHead = new QHBoxLayout;
    gamesHead->addWidget(new CaptionTab(QStringLiteral("Dostupné hry"), content));
    c_.lblGCnt = new QLabel(content);
    c_.lblGCnt->setTextFormat(Qt::PlainText);
    c_.lblGCnt->setFont(SmallFont());
    gamesHead->addWidget(c_.lblGCnt, 1, Qt::AlignRight | Qt::AlignVCenter);
    column->addSpacing(3);
    column->addLayout(gamesHead);
    c_.gameListArea = ListFrame(content);
    column->addWidget(c_.gameListArea, 2);

    auto* box = new QFrame(content);
    box->setFrameShape(QFrame::StyledPanel);
    auto* form = new QVBoxLayout(box);
    form->setContentsMargins(5, 3, 5, 3);
    form->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Nová hra"), box);
    QFont bold = font();
    bold.setBold(true);
    title->setFont(bold);
    form->addWidget(title);
    form->addWidget(new QLabel(QStringLiteral("Název hry:"), box));
    auto* entry = new QHBoxLayout;
    entry->setSpacing(4);
    c_.txtNewGame = new QLineEdit(box);
    c_.txtNewGame->setMaxLength(20);
    c_.txtNewGame->setFixedHeight(20);
    c_.cmdCreate = new QPushButton(QStringLiteral("OK"), box);
    c_.cmdCreate->setFixedSize(32, 21);
    c_.cmdCreate->setAutoDefault(false);
    entry->addWidget(c_.txtNewGame, 1);
    entry->addWidget(c_.cmdCreate);
    form->addLayout(entry);
    c_.lblTip[3]->setParent(box);
    form->addWidget(c_.lblTip[3]);
    column->addWidget(box);

    connect(c_.cmdCreate, &QPushButton::clicked, this, [this] { emit createGameClicked(); });
    connect(c_.txtNewGame, &QLineEdit::returnPressed, c_.cmdCreate, &QPushButton::click);
}

void frmH::BuildStatsPanel() {
    QWidget* content = c_.pctStats->content();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(5, 5, 5, 5);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->addWidget(new CaptionTab(QStringLiteral("Nejlepších 100"), content));
    c_.lblStatsClose = new LinkLabel(QStringLiteral("Zavřít"), content);
    head->addWidget(c_.lblStatsClose, 1, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(head);
    c_.lstStats = new QListWidget(content);
    c_.lstStats->setFont(SmallFont());
    c_.lstStats->addItem(QStringLiteral("Načítám 100 nejlepších hráčů..."));
    column->addWidget(c_.lstStats, 1);
    auto* note = new QLabel(QStringLiteral("Do statistik se dostane každý, kdo odehraje více než 5 her. "
                                           "Dvojklikem na uživatele mu pošlete zprávu."),
                            content);
    note->setWordWrap(true);
    note->setFont(SmallFont());
    column->addWidget(note);
    connect(c_.lblStatsClose, &LinkLabel::clicked, this, [this] { HideStats(); });
}

void frmH::BuildMenus() {
    QMenuBar* bar = menuBar();
    c_.mnuPlayers = bar->addMenu(QStringLiteral("Hráči"));
    c_.mnuTop100 = c_.mnuPlayers->addAction(QStringLiteral("Zobrazit 100 nejlepších..."));
    c_.mnuSettings = bar->addMenu(QStringLiteral("Nastavení"));
    c_.mnuSound = c_.mnuSettings->addAction(QStringLiteral("Povolit zvuky"));
    c_.mnuSound->setCheckable(true);
    c_.mnuMsgs = bar->addMenu(QStringLiteral("Soukromé zprávy"));
    c_.mnuSend = c_.mnuMsgs->addAction(QStringLiteral("Poslat někomu zprávu..."));
    c_.mnuCara = c_.mnuMsgs->addSeparator();
    c_.mnuCara->setVisible(false);
    c_.mnuGames = bar->addMenu(QStringLiteral("Hry"));
    SetMenusVisible(false, false, false, false);

    connect(c_.mnuTop100, &QAction::triggered, this, [this] { emit top100Requested(); });
    connect(c_.mnuSend, &QAction::triggered, this, [this] { emit sendMessageRequested(); });
    // Only the user's own toggling is news; start-up sets the mark quietly.
    connect(c_.mnuSound, &QAction::triggered, this, [this](bool checked) { emit soundToggled(checked); });
}

void frmH::SetMenusVisible(bool players, bool settings, bool msgs, bool games) {
    c_.mnuPlayers->menuAction()->setVisible(players);
    c_.mnuSettings->menuAction()->setVisible(settings);
    c_.mnuMsgs->menuAction()->setVisible(msgs);
    c_.mnuGames->menuAction()->setVisible(games);
}

bool frmH::SoundEnabled() const {
    return c_.mnuSound->isChecked();
}

void frmH::SetSoundChecked(bool checked) {
    c_.mnuSound->setChecked(checked);
}

void frmH::ShowSessionMenus() {
    SetMenusVisible(true, true, true, false);
}

}  // namespace dorva
