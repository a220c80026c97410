/*
 * A fixed-size dialog lists the names that UserDirectory pushes into it through the SendToView
 * calls, and opens a private chat with the name the user picks. The constructor registers the
 * dialog as the directory's view and the destructor clears that again. AddName keeps the box in
 * Czech, case-insensitive order and stores each name's own bytes beside the shown text. Choose
 * hands those bytes to WindowSlotsPort. Closing the dialog only hides it, and frmIfClosed hides it
 * when the main window is asked to close.
 */
#include "lobby/widgets/frm_send.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "serverlink/ports/window_text.h"

namespace dorva {

namespace {

// Each item keeps the name's own bytes, so a name with a character the
// screen shows as "?" still opens the chat of that very user.
constexpr int kNameRole = Qt::UserRole;

QLabel* Caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A minimum width of six zeros keeps counts of up to six digits from shifting the labels after
// them.
QLabel* Count(const QString& accessibleName, QWidget* parent) {
    QLabel* label = Caption(QStringLiteral("0"), parent);
    label->setAccessibleName(accessibleName);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("000000")));
    return label;
}

}  // namespace

frmSend::frmSend(UserDirectory& directory, WindowSlotsPort& windowSlots, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      directory_(directory),
      windowSlots_(windowSlots),
      order_(QLocale(QLocale::Czech, QLocale::CzechRepublic)) {
    // AddName's binary search relies on this case-insensitive order matching the order already in
    // the box.
    order_.setCaseSensitivity(Qt::CaseInsensitive);
    setWindowTitle(QStringLiteral("Vyberte, komu poslat zprávu..."));
    setAccessibleName(windowTitle());

    cmbUser_ = new QComboBox(this);
    cmbUser_->setEditable(false);
    cmbUser_->setAccessibleName(QStringLiteral("Uživatel"));
    cmbUser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbUser_->setMinimumContentsLength(12);
    cmdSel_ = new QPushButton(QStringLiteral("Vybrat"), this);
    cmdSel_->setDefault(true);
    cmdSel_->setAutoDefault(true);

    lblUC_ = Count(QStringLiteral("Celkem"), this);
    lblUDwn_ = Count(QStringLiteral("Staženo"), this);
    lblUA_ = Caption(QStringLiteral("Váš seznam uživatelů není aktuální!"), this);
    QPalette darkRed = lblUA_->palette();
    darkRed.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lblUA_->setPalette(darkRed);
    // The dialog has a fixed size: the warning keeps its place while hidden.
    QSizePolicy keepPlace = lblUA_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    lblUA_->setSizePolicy(keepPlace);
    lblUA_->hide();
    lblDown_ = new LinkLabel(QStringLiteral("Obnovit seznam"), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 3);
    column->setSpacing(2);
    auto* pick = new QHBoxLayout;
    pick->addWidget(cmbUser_, 1);
    pick->addWidget(cmdSel_);
    column->addLayout(pick);
    auto* counts = new QHBoxLayout;
    counts->setSpacing(4);
    counts->addWidget(Caption(QStringLiteral("Celkem:"), this));
    counts->addWidget(lblUC_);
    counts->addWidget(Caption(QStringLiteral("Staženo:"), this));
    counts->addWidget(lblUDwn_);
    counts->addStretch(1);
    counts->addWidget(lblDown_);
    column->addLayout(counts);
    column->addWidget(lblUA_);
    // The dialog is fixed at the layout's size hint, but never smaller than 286 by 66.
    setFixedSize(column->sizeHint().expandedTo(QSize(kDesignWidth, kDesignHeight)));

    connect(cmdSel_, &QPushButton::clicked, this, [this] { Choose(); });
    connect(lblDown_, &LinkLabel::Clicked, this, [this] { directory_.RefreshClicked(); });
    // Registers this dialog as the directory's view; the destructor sets the view back to null.
    directory_.SetView(this);
}

frmSend::~frmSend() {
    directory_.SetView(nullptr);
}

// The directory is told before the dialog appears; raising and activating the window brings an
// already open dialog to the front.
void frmSend::Open() {
    directory_.OpenDialog();
    show();
    raise();
    activateWindow();
}

void frmSend::ClearNames() {
    cmbUser_->clear();
}

void frmSend::AddName(const std::string& name) {
    const QString text = ToQString(name);
    // The box is sorted without regard to letter case; a binary search
    // keeps a fill of thousands of names fast.
    int low = 0;
    int high = cmbUser_->count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (order_.compare(cmbUser_->itemText(middle), text) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    // The raw bytes are stored as item data under kNameRole for Choose to read.
    cmbUser_->insertItem(low, text, QByteArray::fromStdString(name));
    // Makes sure a name is selected once the first one has been inserted.
    if (cmbUser_->currentIndex() < 0) cmbUser_->setCurrentIndex(0);
}

void frmSend::ShowCounts(long long total, long long downloaded) {
    lblUC_->setText(QString::number(total));
    lblUDwn_->setText(QString::number(downloaded));
}

void frmSend::SetWarningVisible(bool visible) {
    lblUA_->setVisible(visible);
}

void frmSend::SetRefreshEnabled(bool enabled) {
    lblDown_->setEnabled(enabled);
}

void frmSend::Choose() {
    // Does nothing when the box is empty or the shown name is empty.
    if (cmbUser_->currentIndex() < 0 || cmbUser_->currentText().isEmpty()) return;
    const QByteArray name = cmbUser_->currentData(kNameRole).toByteArray();
    windowSlots_.ShowChat(name.toStdString(), true);
}

void frmSend::closeEvent(QCloseEvent* event) {
    // While the dialog is shown, the close is refused and the dialog is only hidden, so the object
    // and its list survive; closing a dialog that is already hidden gets the default handling.
    if (isVisible()) {
        event->ignore();
        hide();
        return;
    }
    QDialog::closeEvent(event);
}

frmIfClosed::frmIfClosed(QWidget& mainWindow, QWidget& sendDialog)
    : QObject(&mainWindow), mainWindow_(mainWindow), sendDialog_(&sendDialog) {
    setObjectName(QStringLiteral("frmIfClosed"));
    mainWindow_.installEventFilter(this);
}

bool frmIfClosed::eventFilter(QObject* watched, QEvent* event) {
    // Returning false lets the close reach the main window as usual; the dialog itself is only
    // hidden, not closed.
    if (watched == &mainWindow_ && event->type() == QEvent::Close && sendDialog_ != nullptr)
        sendDialog_->hide();
    return false;
}

}  // namespace dorva
