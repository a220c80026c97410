// The main window's docked bars: what each holds and how it is laid out.
// The buttons at the right end of the bars share one column, so "Přihlásit
// se...", "Pokračovat", "OK" of the error bar and "Odhlásit se..." line up.

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

#include "lobby/widgets/frm_h.h"

namespace dorva {

namespace {

// ColumnButton sizes every right-end button to this width, and the registration note's width is
// derived from it (72 + 7 + 104 = 183).
constexpr int kColumnWidth = 104;  // the shared button column
// BarRow applies this right margin to every bar row; the status bar takes 5 off it because its
// sign-out button sits inside a box whose layout adds its own 5 on the right.
constexpr int kRightMargin = 12;
constexpr int kBoxHeight = 20;  // one-line text boxes in the bars
constexpr int kBackWidth = 72;  // "Zpět", left of the column

// Gives a bar's content widget its horizontal layout: 6 pixels on the left, kRightMargin on the
// right, and the given top and bottom. Every bar's last item therefore ends the same distance from
// the right edge, which keeps the shared button column aligned.
QHBoxLayout* BarRow(QWidget* content, int top = 0, int bottom = 0) {
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(6, top, kRightMargin, bottom);
    row->setSpacing(6);
    return row;
}

// A screen reader names the box by the label in front of it.
QLineEdit* Box(QWidget* parent, const QString& name, int maxLength, int width, bool masked = false) {
    auto* box = new QLineEdit(parent);
    box->setAccessibleName(name);
    box->setMaxLength(maxLength);
    // The fixed width and height keep the box from stretching with the bar; maxLength caps what
    // can be typed, for example 32 characters for the sign-in name.
    box->setFixedSize(width, kBoxHeight);
    if (masked) box->setEchoMode(QLineEdit::Password);
    return box;
}

// Plain text format makes a '<' in the text show as typed instead of starting rich text; every
// caption and value label of the bars is made here.
QLabel* Label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// Returns a copy of the window's current font at 7 points. Callers that add bold or underline
// change only their own copy.
QFont frmH::SmallFont() const {
    QFont small = font();
    small.setPointSizeF(7);
    return small;
}

// Every right-end button is made here at 104 by 23, so they line up in one column. Auto-default is
// off, so focusing a button does not make it the target of Enter; Enter in the text boxes is wired
// to the matching button through returnPressed instead.
QPushButton* frmH::ColumnButton(const QString& text, QWidget* parent) const {
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(kColumnWidth, 23);
    button->setAutoDefault(false);
    return button;
}

// Fills the sign-in bar with a tab, then a two-row grid (name and password on top, the
// auto-sign-in box spanning columns 1 to 3 below it), then a hint that takes the spare width, then
// the column with the sign-in button above the registration link.
void frmH::BuildLoginBar() {
    QWidget* content = widgets_.pctLogin->Content();
    QHBoxLayout* row = BarRow(content);
    row->addWidget(new CaptionTab(QStringLiteral("Přihlašte se..."), content), 0, Qt::AlignVCenter);

    auto* form = new QGridLayout;
    form->setContentsMargins(4, 1, 0, 1);
    form->setHorizontalSpacing(5);
    form->setVerticalSpacing(0);
    widgets_.txtUnm = Box(content, QStringLiteral("Jméno"), 32, 110);
    widgets_.txtPW = Box(content, QStringLiteral("Heslo"), 32, 110, true);
    widgets_.ckSP = new QCheckBox(QStringLiteral("Přihlašovat automaticky"), content);
    widgets_.ckSP->setFont(SmallFont());
    form->addWidget(Label(QStringLiteral("Jméno:"), content), 0, 0);
    form->addWidget(widgets_.txtUnm, 0, 1);
    form->addWidget(Label(QStringLiteral("Heslo:"), content), 0, 2);
    form->addWidget(widgets_.txtPW, 0, 3);
    form->addWidget(widgets_.ckSP, 1, 1, 1, 3);
    row->addLayout(form);

    widgets_.lblInfo =
        Label(QStringLiteral("Pokud ještě nemáte svoje uživatelské jméno, zaregistrujte se, abyste "
                             "mohli být zobrazováni v žebříčku nejlepších hráčů!"),
              content);
    widgets_.lblInfo->setWordWrap(true);
    widgets_.lblInfo->setFont(SmallFont());
    widgets_.lblInfo->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // With the width ignored, the long hint does not ask the row for its one-line width; it wraps
    // into whatever the grid and the button column leave, but never gets narrower than 120.
    widgets_.lblInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    widgets_.lblInfo->setMinimumWidth(120);
    row->addWidget(widgets_.lblInfo, 1);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 2, 0, 1);
    widgets_.cmdLogin = ColumnButton(QStringLiteral("Přihlásit se..."), content);
    widgets_.lblNewAccount = new LinkLabel(QStringLiteral("Zaregistrovat se"), content);
    // The lambda builds an underlined small font in place, so the link looks like a link; since
    // SmallFont returns a fresh copy, no other widget gets the underline.
    widgets_.lblNewAccount->setFont([&] {
        QFont f = SmallFont();
        f.setUnderline(true);
        return f;
    }());
    column->addWidget(widgets_.cmdLogin);
    column->addWidget(widgets_.lblNewAccount, 0, Qt::AlignHCenter);
    row->addLayout(column);

    connect(widgets_.lblNewAccount, &LinkLabel::Clicked, this, [this] { ShowRegistration(); });
    connect(widgets_.cmdLogin, &QPushButton::clicked, this, [this] { emit LoginClicked(); });
    // Enter in either box clicks the sign-in button, so LoginClicked is emitted exactly as for a
    // mouse click.
    connect(widgets_.txtUnm, &QLineEdit::returnPressed, widgets_.cmdLogin, &QPushButton::click);
    connect(widgets_.txtPW, &QLineEdit::returnPressed, widgets_.cmdLogin, &QPushButton::click);
    // Toggled, not clicked, here and for ckInvisible: a screen reader ticks a
    // box without a click. The window's own settings are kept out.
    connect(widgets_.ckSP, &QCheckBox::toggled, this,
            [this](bool checked) { emit AutoLoginClicked(checked); });
}

// Fills the registration bar with a tab, a four-row grid of caption, box and tip, and a side
// column holding the sex choice, a note and the Zpět and Pokračovat buttons. It also creates all
// five lblTip labels, including lblTip[3], which BuildLobbyPanel later moves into the new-game
// box, so this must run first.
void frmH::BuildRegistrationBar() {
    QWidget* content = widgets_.pctReg->Content();
    QHBoxLayout* row = BarRow(content, 1, 1);
    auto* tabColumn = new QVBoxLayout;
    tabColumn->setContentsMargins(0, 2, 0, 0);
    tabColumn->addWidget(new CaptionTab(QStringLiteral("Registrace"), content));
    tabColumn->addStretch();
    row->addLayout(tabColumn);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(1);
    widgets_.txtRegName = Box(content, QStringLiteral("Jméno"), 20, 118);
    widgets_.txtRegPW1 = Box(content, QStringLiteral("Heslo"), 32, 118, true);
    widgets_.txtRegPW2 = Box(content, QStringLiteral("Heslo znovu"), 32, 118, true);
    widgets_.txtEmail = Box(content, QStringLiteral("E-mail"), 20, 118);
    const QString tips[5] = {
        QStringLiteral("Povolena pouze písmena, číslice, podtržítko, tečka a zavináč. Max. 20 znaků."),
        QStringLiteral("Délka 1-32 znaků. Uloženo bude zašifrováno, tzn. nikdo další ho neuvidí."),
        QStringLiteral("Potvrzení správnosti zadaného hesla."),
        QStringLiteral("- písmena, čísla, mezera, tečka"),
        QStringLiteral("Nepovinný, slouží pouze pro zaslání zapomenutého hesla nebo pro posílání zpráv od "
                       "ostatních z programu."),
    };
    for (int i = 0; i < 5; ++i) {
        // Each tip is created without a parent; the loop below parents every tip it places, and
        // lblTip[3] stays unparented until BuildLobbyPanel adopts it.
        widgets_.lblTip[i] = Label(tips[i], nullptr);
        widgets_.lblTip[i]->setWordWrap(true);
        widgets_.lblTip[i]->setFont(SmallFont());
    }
    // The captions are UTF-8 literals with Czech letters, hence the QString::fromUtf8 call below.
    const std::pair<const char*, QLineEdit*> rows[4] = {{"Jméno:", widgets_.txtRegName},
                                                        {"Heslo:", widgets_.txtRegPW1},
                                                        {"Heslo znovu:", widgets_.txtRegPW2},
                                                        {"E-mail:", widgets_.txtEmail}};
    // Tip index for each row: tip 3 is skipped here, so the e-mail row shows tip 4.
    const int tipOfRow[4] = {0, 1, 2, 4};
    for (int r = 0; r < 4; ++r) {
        form->addWidget(Label(QString::fromUtf8(rows[r].first), content), r, 0);
        form->addWidget(rows[r].second, r, 1);
        QLabel* tip = widgets_.lblTip[tipOfRow[r]];
        tip->setParent(content);
        tip->setFixedHeight(22);
        // The height is fixed at 22 and the width is ignored, so a tip that is too long is cut at
        // the row height instead of growing the bar; column 2 gets the spare width through
        // setColumnStretch.
        tip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        form->addWidget(tip, r, 2);
        form->setRowMinimumHeight(r, 22);
    }
    form->setColumnStretch(2, 1);
    row->addLayout(form, 1);

    auto* side = new QVBoxLayout;
    side->setContentsMargins(8, 2, 0, 1);
    side->setSpacing(2);
    auto* sex = new QHBoxLayout;
    widgets_.optMuz = new QRadioButton(QStringLiteral("Muž"), content);
    widgets_.optZena = new QRadioButton(QStringLiteral("Žena"), content);
    QPalette blue = widgets_.optMuz->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    widgets_.optMuz->setPalette(blue);
    QPalette red = widgets_.optZena->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    widgets_.optZena->setPalette(red);
    // Muž starts checked, so Registration() reports the female flag only when Žena was picked.
    widgets_.optMuz->setChecked(true);
    sex->addWidget(Label(QStringLiteral("Pohlaví:"), content));
    sex->addWidget(widgets_.optMuz);
    sex->addWidget(widgets_.optZena);
    sex->addStretch();
    side->addLayout(sex);
    QLabel* note = Label(QStringLiteral("Další údaje můžete vyplnit po prvním přihlášení."), content);
    note->setFont(SmallFont());
    note->setWordWrap(true);
    // 72 + 7 + 104 = 183 pixels is the width of the Zpět and Pokračovat buttons with the 7-pixel
    // spacing between them, so the note wraps to the width of that button pair.
    note->setFixedWidth(kBackWidth + 7 + kColumnWidth);
    side->addWidget(note);
    side->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(7);
    widgets_.cmdBack = ColumnButton(QStringLiteral("Zpět"), content);
    // Zpět is narrowed from ColumnButton's 104 to 72, which leaves Pokračovat as the button
    // standing in the shared column.
    widgets_.cmdBack->setFixedWidth(kBackWidth);
    widgets_.cmdReg = ColumnButton(QStringLiteral("Pokračovat"), content);
    buttons->addWidget(widgets_.cmdBack);
    buttons->addWidget(widgets_.cmdReg);
    side->addLayout(buttons);
    row->addLayout(side);

    connect(widgets_.cmdBack, &QPushButton::clicked, this, [this] { ShowLogin(); });
    connect(widgets_.cmdReg, &QPushButton::clicked, this, [this] { emit RegisterClicked(); });
    // Enter in any of the four boxes submits the form by clicking Pokračovat.
    for (QLineEdit* box : {widgets_.txtRegName, widgets_.txtRegPW1, widgets_.txtRegPW2, widgets_.txtEmail}) {
        connect(box, &QLineEdit::returnPressed, widgets_.cmdReg, &QPushButton::click);
    }
    // Escape clicks Zpět, but WidgetWithChildrenShortcut limits this to while focus is inside the
    // registration bar, so Escape elsewhere in the window is left alone.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), widgets_.pctReg);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, widgets_.cmdBack, &QPushButton::click);
    // The name box and both password boxes go through frmH's event filter; the e-mail box does
    // not.
    for (QLineEdit* box : {widgets_.txtRegName, widgets_.txtRegPW1, widgets_.txtRegPW2})
        box->installEventFilter(this);
}

// Fills the error bar with a tab, a time label starting at 0:00:00, the error text in bold red
// that is centred and takes the spare width, and OK in the button column, which dismisses the bar
// through errorBar_.
void frmH::BuildErrorBar() {
    QWidget* content = widgets_.pctError->Content();
    QHBoxLayout* row = BarRow(content);
    row->addWidget(new CaptionTab(QStringLiteral("Chyba"), content), 0, Qt::AlignVCenter);
    widgets_.lblTime = Label(QStringLiteral("0:00:00"), content);
    row->addWidget(widgets_.lblTime);
    widgets_.lblError = Label(QString(), content);
    widgets_.lblError->setWordWrap(true);
    widgets_.lblError->setAlignment(Qt::AlignCenter);
    // The ignored width lets a long message wrap between the time label and OK instead of widening
    // the bar.
    widgets_.lblError->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont bold = font();
    bold.setBold(true);
    widgets_.lblError->setFont(bold);
    QPalette red = widgets_.lblError->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    widgets_.lblError->setPalette(red);
    row->addWidget(widgets_.lblError, 1);
    widgets_.cmdErrOk = ColumnButton(QStringLiteral("OK"), content);
    row->addWidget(widgets_.cmdErrOk);
    connect(widgets_.cmdErrOk, &QPushButton::clicked, this, [this] { errorBar_->Dismiss(); });
}

// Builds the open-games bar and the private-chat bar, each as a tab plus an empty area with
// stretch 1; both areas leave this class through Slots() together with their bars.
void frmH::BuildButtonBars() {
    QWidget* games = widgets_.pctGames->Content();
    QHBoxLayout* gamesRow = BarRow(games);
    gamesRow->addWidget(new CaptionTab(QStringLiteral("Otevřené hry"), games), 0, Qt::AlignVCenter);
    widgets_.gameButtonArea = new QWidget(games);
    gamesRow->addWidget(widgets_.gameButtonArea, 1);

    QWidget* chats = widgets_.pctMSGs->Content();
    QHBoxLayout* chatsRow = BarRow(chats);
    auto* tab = new CaptionTab(QStringLiteral("Soukromý chat"), chats);
    QFont small = SmallFont();
    // Only the chat tab is small and bold; because SmallFont returns a copy, other small text is
    // unchanged.
    small.setBold(true);
    tab->setFont(small);
    chatsRow->addWidget(tab, 0, Qt::AlignVCenter);
    widgets_.chatButtonArea = new QWidget(chats);
    chatsRow->addWidget(widgets_.chatButtonArea, 1);
}

// Fills the status bar with the server state (tab, lamp, availability, response), a divider, the
// top three players, the hidden invisibility box, the area for a menu control, and a framed box
// holding the user name with the sign-out button in the shared column.
void frmH::BuildStatusBar() {
    QWidget* content = widgets_.pctInfo->Content();
    QHBoxLayout* row = BarRow(content, 3, 3);
    // Overrides BarRow's right margin with 12 − 5 = 7, because the user box's own layout adds 5 on
    // the right around the sign-out button.
    row->setContentsMargins(6, 3, kRightMargin - 5, 3);

    auto* server = new QGridLayout;
    server->setHorizontalSpacing(4);
    server->setVerticalSpacing(4);
    auto* serverHead = new QHBoxLayout;
    serverHead->setSpacing(6);
    serverHead->addWidget(new CaptionTab(QStringLiteral("Server"), content));
    widgets_.shSm = new StatusLamp(content);
    serverHead->addWidget(widgets_.shSm);
    serverHead->addStretch();
    // The header spans all four grid columns, so the two caption-and-value pairs sit beneath it.
    server->addLayout(serverHead, 0, 0, 1, 4);
    widgets_.lblSrvD = Label(QStringLiteral("0%"), content);
    widgets_.lblSrvO = Label(QStringLiteral("normální"), content);
    // Room for the longest values, so the labels after them never jump.
    widgets_.lblSrvD->setMinimumWidth(
        widgets_.lblSrvD->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 8);
    widgets_.lblSrvO->setMinimumWidth(
        widgets_.lblSrvO->fontMetrics().horizontalAdvance(QStringLiteral("normální")) + 4);
    server->addWidget(Label(QStringLiteral("Dostupnost:"), content), 1, 0);
    server->addWidget(widgets_.lblSrvD, 1, 1);
    server->addWidget(Label(QStringLiteral("Odezva:"), content), 1, 2);
    server->addWidget(widgets_.lblSrvO, 1, 3);
    // An empty stretching third row keeps the two used rows at the top when the bar grows taller.
    server->setRowStretch(2, 1);
    row->addLayout(server);

    auto* line = new QFrame(content);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    row->addWidget(line);

    row->addWidget(new CaptionTab(QStringLiteral("Nejlepší hráči"), content), 0, Qt::AlignTop);
    auto* places = new QVBoxLayout;
    places->setSpacing(0);
    // Index 0 is left unused so that lblPlace[i] holds place i; ShowTop3 writes only indices 1 to
    // 3.
    widgets_.lblPlace[0] = nullptr;
    for (int i = 1; i <= 3; ++i) {
        widgets_.lblPlace[i] = Label(QStringLiteral("(zjišťuji...)"), content);
        widgets_.lblPlace[i]->setFont(SmallFont());
        places->addWidget(widgets_.lblPlace[i]);
    }
    row->addLayout(places, 1);

    widgets_.ckInvisible = new QCheckBox(QStringLiteral("i"), content);
    // The box is hidden at start; SetInvisibleBoxVisible shows it, and when hiding it clears the
    // tick without emitting a signal.
    widgets_.ckInvisible->setVisible(false);
    row->addWidget(widgets_.ckInvisible);
    connect(widgets_.ckInvisible, &QCheckBox::toggled, this,
            [this](bool checked) { emit InvisibleClicked(checked); });

    widgets_.makerMenuArea = new QWidget(content);
    // A fixed 60 by 16 area is reserved for the control that PlaceMakerMenu puts here, so the row
    // does not shift when that control arrives.
    widgets_.makerMenuArea->setFixedSize(60, 16);
    row->addWidget(widgets_.makerMenuArea);

    auto* userBox = new QFrame(content);
    userBox->setFrameShape(QFrame::StyledPanel);
    userBox->setFrameShadow(QFrame::Sunken);
    auto* user = new QVBoxLayout(userBox);
    user->setContentsMargins(4, 2, 5, 2);
    user->setSpacing(1);
    widgets_.lblUNm = Label(QStringLiteral("Zjišťuji jméno..."), userBox);
    QFont bold = font();
    bold.setBold(true);
    widgets_.lblUNm->setFont(bold);
    widgets_.cmdUnLog = ColumnButton(QStringLiteral("Odhlásit se..."), userBox);
    widgets_.cmdUnLog->setFixedHeight(20);
    widgets_.cmdUnLog->setVisible(false);
    // The button is hidden until SetSignOutVisible(true), but its size is kept while hidden, so
    // the user box and the name above it do not change size when it appears.
    QSizePolicy keep = widgets_.cmdUnLog->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    widgets_.cmdUnLog->setSizePolicy(keep);
    user->addWidget(widgets_.lblUNm);
    user->addWidget(widgets_.cmdUnLog, 0, Qt::AlignRight);
    // 104 + 9 is the button width plus the 4- and 5-pixel side margins of the box's layout.
    userBox->setMinimumWidth(kColumnWidth + 9);
    row->addWidget(userBox);
    connect(widgets_.cmdUnLog, &QPushButton::clicked, this, [this] { emit SignOutClicked(); });
}

// Puts the given control into makerMenuArea with no margins. Qt gives a widget only one layout, so
// this method is meant for a single call.
void frmH::PlaceMakerMenu(QWidget* control) {
    auto* fill = new QVBoxLayout(widgets_.makerMenuArea);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(control);
}

}  // namespace dorva
