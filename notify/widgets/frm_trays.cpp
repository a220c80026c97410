#include "notify/widgets/frm_trays.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QStringList>
#include <QSystemTrayIcon>

#include "notify/widgets/tray_pictures.h"

namespace dorva {

namespace {

constexpr std::array kPictures{TrayPicture::kNormal, TrayPicture::kAway, TrayPicture::kEnvelope,
                               TrayPicture::kEmpty};

}  // namespace

frmTrays::frmTrays(TimerFactory& timers, std::function<bool()> userKnown, std::function<void()> restoreWindow)
    : note_(std::make_unique<frmToolTip>(timers)),
      entry_(new QSystemTrayIcon(this)),
      icon_(timers, TrayIconHooks{[this](TrayPicture picture) { ShowPicture(picture); }, std::move(userKnown),
                                  std::move(restoreWindow)}),
      hover_(
          timers, note_->Note(), [] { return QCursor::pos(); }, [this] { return IconArea(); }) {
    for (const TrayPicture picture : kPictures)
        pictures_[static_cast<std::size_t>(picture)] = TrayIconOf(picture);
    ShowPicture(TrayPicture::kNormal);
    QObject::connect(entry_, &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::DoubleClick) icon_.DoubleClicked();
                     });
}

frmTrays::~frmTrays() {
    // The application outlives the tray: no event may reach a tray half gone.
    if (qApp != nullptr) qApp->removeEventFilter(this);
}

void frmTrays::AddTray() {
    entry_->show();
    hover_.SetWatching(true);
    qApp->installEventFilter(this);
}

void frmTrays::ClearTray() {
    qApp->removeEventFilter(this);
    hover_.SetWatching(false);
    note_->Note().Hide();
    entry_->hide();
}

void frmTrays::SetTitle(const QString& text) {
    note_->SetMessage(text);
    UpdateToolTip();
}

void frmTrays::SetNoteCaption(const QString& caption) {
    note_->SetCaption(caption);
    UpdateToolTip();
}

void frmTrays::HideNote() {
    note_->Note().Hide();
}

void frmTrays::SetIcon(TrayPicture picture) {
    icon_.SetIcon(picture, false);
}

void frmTrays::Flash(bool on) {
    icon_.Flash(on);
}

bool frmTrays::Flashing() const {
    return icon_.Flashing();
}

bool frmTrays::Available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool frmTrays::eventFilter(QObject* watched, QEvent* event) {
    // Where the icon's place is known the note comes up on a rest over it;
    // the toolkit's own tooltip with the same text would cover it. The
    // tooltip stays set for screen readers.
    return event->type() == QEvent::ToolTip && watched->inherits("QSystemTrayIconSys") &&
           IconArea().isValid();
}

void frmTrays::ShowPicture(TrayPicture picture) {
    entry_->setIcon(pictures_[static_cast<std::size_t>(picture)]);
}

QRect frmTrays::IconArea() const {
    return entry_->isVisible() ? entry_->geometry() : QRect();
}

void frmTrays::UpdateToolTip() {
    // What the note says, for notification areas that show no note of ours
    // and for screen readers; the note's indents mean nothing there.
    QStringList lines{note_->Caption()};
    lines << note_->Message().split(QLatin1Char('\n'));
    for (QString& line : lines) line = line.trimmed();
    lines.removeAll(QString());
    entry_->setToolTip(lines.join(QLatin1Char('\n')));
}

}  // namespace dorva
