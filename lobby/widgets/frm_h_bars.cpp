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

constexpr int kColumnWidth = 104;  // the shared button column
constexpr int kRightMargin = 12;
constexpr int kBoxHeight = 20;  // one-line text boxes in the bars
constexpr int kBackWidth = 72;  // "Zpět", left of the column

QHBoxLayout* BarRow(QWidget* content, int top = 0, int bottom = 0) {
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(6, top, kRightMargin, bottom);
    row->setSpacing(6);
    return row;
}

QLineEdit* Box(QWidget* parent, int maxLength, int width, bool masked = false) {
    auto* box = new QLineEdit(parent);
    box->setMaxLength(maxLength);
    box->setFixedSize(width, kBoxHeight);
    if (masked) box->setEchoMode(QLineEdit::Password);
    return box;
}

QLabel* Label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

QFont frmH::SmallFont() const {
    QFont small = font();
    small.setPointSizeF(7);
    return small;
}

QPushButton* frmH::ColumnButton(const QString& text, QWidget* parent) const {
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(kColumnWidth, 23);
    button->setAutoDefault(false);
    return button;
}

void frmH::BuildLoginBar() {
    QWidget* content = c_.pctLogin->content();
    QHBoxLayout* row = BarRow(content);
    row->addWidget(new CaptionTab(QStringLiteral("Přihlašte se..."), content), 0, Qt::AlignVCenter);

    auto* form = new QGridLayout;
    form->setContentsMargins(4, 1, 0, 1);
    form->setHorizontalSpacing(5);
    form->setVerticalSpacing(0);
    c_.txtUnm = Box(content, 32, 110);
    c_.txtPW = Box(content, 32, 110, true);
    c_.ckSP = new QCheckBox(QStringLiteral("Přihlašovat automaticky"), content);
    c_.ckSP->setFont(SmallFont());
    form->addWidget(Label(QStringLiteral("Jméno:"), content), 0, 0);
    form->addWidget(c_.txtUnm, 0, 1);
    form->addWidget(Label(QStringLiteral("Heslo:"), content), 0, 2);
    form->addWidget(c_.txtPW, 0, 3);
    form->addWidget(c_.ckSP, 1, 1, 1, 3);
    row->addLayout(form);

    c_.lblInfo = Label(QStringLiteral("Pokud ještě nemáte svoje uživatelské jméno, zaregistrujte se, abyste "
                                      "mohli být zobrazováni v žebříčku nejlepších hráčů!"),
                       content);
    c_.lblInfo->setWordWrap(true);
    c_.lblInfo->setFont(SmallFont());
    c_.lblInfo->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    c_.lblInfo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    c_.lblInfo->setMinimumWidth(120);
    row->addWidget(c_.lblInfo, 1);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 2, 0, 1);
    c_.cmdLogin = ColumnButton(QStringLiteral("Přihlásit se..."), content);
    c_.lblNewAccount = new LinkLabel(QStringLiteral("Zaregistrovat se"), content);
    c_.lblNewAccount->setFont([&] {
        QFont f = SmallFont();
        f.setUnderline(true);
        return f;
    }());
    column->addWidget(c_.cmdLogin);
    column->addWidget(c_.lblNewAccount, 0, Qt::AlignHCenter);
    row->addLayout(column);

    connect(c_.lblNewAccount, &LinkLabel::clicked, this, [this] { ShowRegistration(); });
    connect(c_.cmdLogin, &QPushButton::clicked, this, [this] { emit loginClicked(); });
    connect(c_.txtUnm, &QLineEdit::returnPressed, c_.cmdLogin, &QPushButton::click);
    connect(c_.txtPW, &QLineEdit::returnPressed, c_.cmdLogin, &QPushButton::click);
    connect(c_.ckSP, &QCheckBox::clicked, this, [this](bool checked) { emit autoLoginClicked(checked); });
}

void frmH::BuildRegistrationBar() {
    QWidget* content = c_.pctReg->content();
    QHBoxLayout* row = BarRow(content, 1, 1);
    auto* tabColumn = new QVBoxLayout;
    tabColumn->setContentsMargins(0, 2, 0, 0);
    tabColumn->addWidget(new CaptionTab(QStringLiteral("Registrace"), content));
    tabColumn->addStretch();
    row->addLayout(tabColumn);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(1);
    c_.txtRegName = Box(content, 20, 118);
    c_.txtRegPW1 = Box(content, 32, 118, true);
    c_.txtRegPW2 = Box(content, 32, 118, true);
    c_.txtEmail = Box(content, 20, 118);
    const QString tips[5] = {
        QStringLiteral("Povolena pouze písmena, číslice, podtržítko, tečka a zavináč. Max. 20 znaků."),
        QStringLiteral("Délka 1-32 znaků. Uloženo bude zašifrováno, tzn. nikdo další ho neuvidí."),
        QStringLiteral("Potvrzení správnosti zadaného hesla."),
        QStringLiteral("- písmena, čísla, mezera, tečka"),
        QStringLiteral("Nepovinný, slouží pouze pro zaslání zapomenutého hesla nebo pro posílání zpráv od "
                       "ostatních z programu."),
    };
    for (int i = 0; i < 5; ++i) {
        c_.lblTip[i] = Label(tips[i], nullptr);
        c_.lblTip[i]->setWordWrap(true);
        c_.lblTip[i]->setFont(SmallFont());
    }
    const std::pair<const char*, QLineEdit*> rows[4] = {{"Jméno:", c_.txtRegName},
                                                        {"Heslo:", c_.txtRegPW1},
                                                        {"Heslo znovu:", c_.txtRegPW2},
                                                        {"E-mail:", c_.txtEmail}};
    const int tipOfRow[4] = {0, 1, 2, 4};
    for (int r = 0; r < 4; ++r) {
        form->addWidget(Label(QString::fromUtf8(rows[r].first), content), r, 0);
        form->addWidget(rows[r].second, r, 1);
        QLabel* tip = c_.lblTip[tipOfRow[r]];
        tip->setParent(content);
        tip->setFixedHeight(22);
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
    c_.optMuz = new QRadioButton(QStringLiteral("Muž"), content);
    c_.optZena = new QRadioButton(QStringLiteral("Žena"), content);
    QPalette blue = c_.optMuz->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    c_.optMuz->setPalette(blue);
    QPalette red = c_.optZena->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    c_.optZena->setPalette(red);
    c_.optMuz->setChecked(true);
    sex->addWidget(Label(QStringLiteral("Pohlaví:"), content));
    sex->addWidget(c_.optMuz);
    sex->addWidget(c_.optZena);
    sex->addStretch();
    side->addLayout(sex);
    QLabel* note = Label(QStringLiteral("Další údaje můžete vyplnit po prvním přihlášení."), content);
    note->setFont(SmallFont());
    note->setWordWrap(true);
    note->setFixedWidth(kBackWidth + 7 + kColumnWidth);
    side->addWidget(note);
    side->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(7);
    c_.cmdBack = ColumnButton(QStringLiteral("Zpět"), content);
    c_.cmdBack->setFixedWidth(kBackWidth);
    c_.cmdReg = ColumnButton(QStringLiteral("Pokračovat"), content);
    buttons->addWidget(c_.cmdBack);
    buttons->addWidget(c_.cmdReg);
    side->addLayout(buttons);
    row->addLayout(side);

    connect(c_.cmdBack, &QPushButton::clicked, this, [this] { ShowLogin(); });
    connect(c_.cmdReg, &QPushButton::clicked, this, [this] { emit registerClicked(); });
    for (QLineEdit* box : {c_.txtRegName, c_.txtRegPW1, c_.txtRegPW2, c_.txtEmail}) {
        connect(box, &QLineEdit::returnPressed, c_.cmdReg, &QPushButton::click);
    }
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), c_.pctReg);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, c_.cmdBack, &QPushButton::click);
    for (QLineEdit* box : {c_.txtRegName, c_.txtRegPW1, c_.txtRegPW2}) box->installEventFilter(this);
}

void frmH::BuildErrorBar() {
    QWidget* content = c_.pctError->content();
    QHBoxLayout* row = BarRow(content);
    row->addWidget(new CaptionTab(QStringLiteral("Chyba"), content), 0, Qt::AlignVCenter);
    c_.lblTime = Label(QStringLiteral("0:00:00"), content);
    row->addWidget(c_.lblTime);
    c_.lblError = Label(QString(), content);
    c_.lblError->setWordWrap(true);
    c_.lblError->setAlignment(Qt::AlignCenter);
    c_.lblError->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont bold = font();
    bold.setBold(true);
    c_.lblError->setFont(bold);
    QPalette red = c_.lblError->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    c_.lblError->setPalette(red);
    row->addWidget(c_.lblError, 1);
    c_.cmdErrOk = ColumnButton(QStringLiteral("OK"), content);
    row->addWidget(c_.cmdErrOk);
    connect(c_.cmdErrOk, &QPushButton::clicked, this, [this] { errorBar_->Dismiss(); });
}

void frmH::BuildButtonBars() {
    QWidget* games = c_.pctGames->content();
    QHBoxLayout* gamesRow = BarRow(games);
    gamesRow->addWidget(new CaptionTab(QStringLiteral("Otevřené hry"), games), 0, Qt::AlignVCenter);
    c_.gameButtonArea = new QWidget(games);
    gamesRow->addWidget(c_.gameButtonArea, 1);

    QWidget* chats = c_.pctMSGs->content();
    QHBoxLayout* chatsRow = BarRow(chats);
    auto* tab = new CaptionTab(QStringLiteral("Soukromý chat"), chats);
    QFont small = SmallFont();
    small.setBold(true);
    tab->setFont(small);
    chatsRow->addWidget(tab, 0, Qt::AlignVCenter);
    c_.chatButtonArea = new QWidget(chats);
    chatsRow->addWidget(c_.chatButtonArea, 1);
}

void frmH::BuildStatusBar() {
    QWidget* content = c_.pctInfo->content();
    QHBoxLayout* row = BarRow(content, 3, 3);
    row->setContentsMargins(6, 3, kRightMargin - 5, 3);

    auto* server = new QGridLayout;
    server->setHorizontalSpacing(4);
    server->setVerticalSpacing(4);
    auto* serverHead = new QHBoxLayout;
    serverHead->setSpacing(6);
    serverHead->addWidget(new CaptionTab(QStringLiteral("Server"), content));
    c_.shSm = new StatusLamp(content);
    serverHead->addWidget(c_.shSm);
    serverHead->addStretch();
    server->addLayout(serverHead, 0, 0, 1, 4);
    c_.lblSrvD = Label(QStringLiteral("0%"), content);
    c_.lblSrvO = Label(QStringLiteral("normální"), content);
    // Room for the longest values, so the labels after them never jump.
    c_.lblSrvD->setMinimumWidth(c_.lblSrvD->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 8);
    c_.lblSrvO->setMinimumWidth(c_.lblSrvO->fontMetrics().horizontalAdvance(QStringLiteral("normální")) + 4);
    server->addWidget(Label(QStringLiteral("Dostupnost:"), content), 1, 0);
    server->addWidget(c_.lblSrvD, 1, 1);
    server->addWidget(Label(QStringLiteral("Odezva:"), content), 1, 2);
    server->addWidget(c_.lblSrvO, 1, 3);
    server->setRowStretch(2, 1);
    row->addLayout(server);

    auto* line = new QFrame(content);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    row->addWidget(line);

    row->addWidget(new CaptionTab(QStringLiteral("Nejlepší hráči"), content), 0, Qt::AlignTop);
    auto* places = new QVBoxLayout;
    places->setSpacing(0);
    c_.lblPlace[0] = nullptr;
    for (int i = 1; i <= 3; ++i) {
        c_.lblPlace[i] = Label(QStringLiteral("(zjišťuji...)"), content);
        c_.lblPlace[i]->setFont(SmallFont());
        places->addWidget(c_.lblPlace[i]);
    }
    row->addLayout(places, 1);

    c_.ckInvisible = new QCheckBox(QStringLiteral("i"), content);
    c_.ckInvisible->setVisible(false);
    row->addWidget(c_.ckInvisible);
    connect(c_.ckInvisible, &QCheckBox::clicked, this,
            [this](bool checked) { emit invisibleClicked(checked); });

    c_.makerMenuArea = new QWidget(content);
    c_.makerMenuArea->setFixedSize(60, 16);
    row->addWidget(c_.makerMenuArea);

    auto* userBox = new QFrame(content);
    userBox->setFrameShape(QFrame::StyledPanel);
    userBox->setFrameShadow(QFrame::Sunken);
    auto* user = new QVBoxLayout(userBox);
    user->setContentsMargins(4, 2, 5, 2);
    user->setSpacing(1);
    c_.lblUNm = Label(QStringLiteral("Zjišťuji jméno..."), userBox);
    QFont bold = font();
    bold.setBold(true);
    c_.lblUNm->setFont(bold);
    c_.cmdUnLog = ColumnButton(QStringLiteral("Odhlásit se..."), userBox);
    c_.cmdUnLog->setFixedHeight(20);
    c_.cmdUnLog->setVisible(false);
    QSizePolicy keep = c_.cmdUnLog->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    c_.cmdUnLog->setSizePolicy(keep);
    user->addWidget(c_.lblUNm);
    user->addWidget(c_.cmdUnLog, 0, Qt::AlignRight);
    userBox->setMinimumWidth(kColumnWidth + 9);
    row->addWidget(userBox);
    connect(c_.cmdUnLog, &QPushButton::clicked, this, [this] { emit signOutClicked(); });
}

}  // namespace dorva
