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
    // The Base role with auto fill paints the frame in the list background colour even before a
    // list is put inside it.
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setBackgroundRole(QPalette::Base);
    frame->setAutoFillBackground(true);
    return frame;
}

}  // namespace

// Puts the given list into onlineListArea with a 1-pixel inset; onlineListArea can hold only one
// layout, so this is for a single call.
void frmH::PutOnlineList(QWidget* list) {
    auto* layout = new QVBoxLayout(widgets_.onlineListArea);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(list);
}

// Fills the right panel with the players list area, the games header with its count label, the
// games list area, and a framed new-game form. The two list areas split the spare height 3:2
// through their stretch factors. The form adopts lblTip[3], so BuildRegistrationBar must have run
// first.
void frmH::BuildLobbyPanel() {
    QWidget* content = widgets_.pctPanel->Content();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(5, 5, 4, 4);
    column->setSpacing(3);
    column->addWidget(new CaptionTab(QStringLiteral("Přítomní hráči"), content));
    widgets_.onlineListArea = ListFrame(content);
    column->addWidget(widgets_.onlineListArea, 3);

    auto* gamesHead = new QHBoxLayout;
    gamesHead->addWidget(new CaptionTab(QStringLiteral("Dostupné hry"), content));
    widgets_.lblGCnt = new QLabel(content);
    widgets_.lblGCnt->setTextFormat(Qt::PlainText);
    widgets_.lblGCnt->setFont(SmallFont());
    gamesHead->addWidget(widgets_.lblGCnt, 1, Qt::AlignRight | Qt::AlignVCenter);
    column->addSpacing(3);
    column->addLayout(gamesHead);
    widgets_.gameListArea = ListFrame(content);
    column->addWidget(widgets_.gameListArea, 2);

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
    widgets_.txtNewGame = new QLineEdit(box);
    widgets_.txtNewGame->setAccessibleName(QStringLiteral("Název hry"));
    widgets_.txtNewGame->setMaxLength(20);
    widgets_.txtNewGame->setFixedHeight(20);
    widgets_.cmdCreate = new QPushButton(QStringLiteral("OK"), box);
    widgets_.cmdCreate->setFixedSize(32, 21);
    widgets_.cmdCreate->setAutoDefault(false);
    entry->addWidget(widgets_.txtNewGame, 1);
    entry->addWidget(widgets_.cmdCreate);
    form->addLayout(entry);
    widgets_.lblTip[3]->setParent(box);
    form->addWidget(widgets_.lblTip[3]);
    column->addWidget(box);

    connect(widgets_.cmdCreate, &QPushButton::clicked, this, [this] { emit CreateGameClicked(); });
    // Enter in the name box clicks OK, which emits CreateGameClicked; NewGameText reads what was
    // typed.
    connect(widgets_.txtNewGame, &QLineEdit::returnPressed, widgets_.cmdCreate, &QPushButton::click);
}

void frmH::PlaceGameList(QWidget* list) {
    auto* fill = new QVBoxLayout(widgets_.gameListArea);
    // gameListArea comes from ListFrame, so the cast holds; using the frame width as the margin
    // places the list just inside the sunken border instead of over it.
    const int frame = static_cast<QFrame*>(widgets_.gameListArea)->frameWidth();
    fill->setContentsMargins(frame, frame, frame, frame);
    fill->addWidget(list);
}

// Fills the left panel with a header whose Zavřít link calls HideStats, the list holding a loading
// line, and a note below it, each 8 pixels apart.
void frmH::BuildStatsPanel() {
    QWidget* content = widgets_.pctStats->Content();
    auto* column = new QVBoxLayout(content);
    // The list ends 8 pixels above the note and the note 8 above the bottom.
    column->setContentsMargins(5, 5, 5, 8);
    column->setSpacing(8);
    auto* head = new QHBoxLayout;
    head->addWidget(new CaptionTab(QStringLiteral("Nejlepších 100"), content));
    widgets_.lblStatsClose = new LinkLabel(QStringLiteral("Zavřít"), content);
    head->addWidget(widgets_.lblStatsClose, 1, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(head);
    widgets_.lstStats = new QListWidget(content);
    widgets_.lstStats->setFont(SmallFont());
    // This line is only a placeholder: ShowTop100 clears the list before it adds the real lines.
    widgets_.lstStats->addItem(QStringLiteral("Načítám 100 nejlepších hráčů..."));
    column->addWidget(widgets_.lstStats, 1);
    auto* note = new QLabel(QStringLiteral("Do statistik se dostane každý, kdo odehraje více než 5 her. "
                                           "Dvojklikem na uživatele mu pošlete zprávu."),
                            content);
    note->setWordWrap(true);
    note->setFont(SmallFont());
    column->addWidget(note);
    connect(widgets_.lblStatsClose, &LinkLabel::Clicked, this, [this] { HideStats(); });
}

// Adds four menus and then hides them all. ShowSessionMenus later shows three of them, while Hry
// stays hidden here and leaves this class through Slots(), together with the private-message menu
// and its separator.
void frmH::BuildMenus() {
    QMenuBar* bar = menuBar();
    widgets_.mnuPlayers = bar->addMenu(QStringLiteral("Hráči"));
    widgets_.mnuTop100 = widgets_.mnuPlayers->addAction(QStringLiteral("Zobrazit 100 nejlepších..."));
    widgets_.mnuSettings = bar->addMenu(QStringLiteral("Nastavení"));
    widgets_.mnuSound = widgets_.mnuSettings->addAction(QStringLiteral("Povolit zvuky"));
    widgets_.mnuSound->setCheckable(true);
    widgets_.mnuMsgs = bar->addMenu(QStringLiteral("Soukromé zprávy"));
    widgets_.mnuSend = widgets_.mnuMsgs->addAction(QStringLiteral("Poslat někomu zprávu..."));
    // The separator starts hidden and is handed out through Slots() as mnuCara.
    widgets_.mnuCara = widgets_.mnuMsgs->addSeparator();
    widgets_.mnuCara->setVisible(false);
    widgets_.mnuGames = bar->addMenu(QStringLiteral("Hry"));
    SetMenusVisible(false, false, false, false);

    connect(widgets_.mnuTop100, &QAction::triggered, this, [this] { emit Top100Requested(); });
    connect(widgets_.mnuSend, &QAction::triggered, this, [this] { emit SendMessageRequested(); });
    // Only the user's own toggling is news; start-up sets the mark quietly.
    connect(widgets_.mnuSound, &QAction::triggered, this,
            [this](bool checked) { emit SoundToggled(checked); });
}

// Each top-level menu is shown or hidden through its menu action, which removes it from the bar
// instead of greying it out.
void frmH::SetMenusVisible(bool players, bool settings, bool msgs, bool games) {
    widgets_.mnuPlayers->menuAction()->setVisible(players);
    widgets_.mnuSettings->menuAction()->setVisible(settings);
    widgets_.mnuMsgs->menuAction()->setVisible(msgs);
    widgets_.mnuGames->menuAction()->setVisible(games);
}

bool frmH::SoundEnabled() const {
    return widgets_.mnuSound->isChecked();
}

// setChecked does not emit triggered, so this sets the mark without emitting SoundToggled.
void frmH::SetSoundChecked(bool checked) {
    widgets_.mnuSound->setChecked(checked);
}

void frmH::ShowSessionMenus() {
    SetMenusVisible(true, true, true, false);
}

}  // namespace dorva
