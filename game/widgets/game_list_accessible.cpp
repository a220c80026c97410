/*
 * Shows GameList to Qt accessibility as a list. The factory gives a GameListAccessible for a
 * GameList, which reports one child per shown row and gets each child from the list's
 * AccessibleRow. Each GameRowAccessible keeps only its index and reads its text, rectangle and
 * selection from the list's model whenever asked. Once a rebuild leaves the index at or past
 * ShownCount, the row reports itself invalid, gives empty text and rectangle and offers no action.
 */
#include "game/widgets/game_list_accessible.h"

#include "foundations/windows1250.h"
#include "game/widgets/game_list.h"

namespace dorva {

QAccessibleInterface* GameListAccessibleFactory(const QString&, QObject* object) {
    return AccessibleFor<GameList, GameListAccessible>(object);
}

GameListAccessible::GameListAccessible(GameList* list) : QAccessibleWidget(list, QAccessible::List) {}

GameList* GameListAccessible::List() const {
    return static_cast<GameList*>(widget());
}

int GameListAccessible::childCount() const {
    return List()->Model().ShownCount();
}

QAccessibleInterface* GameListAccessible::child(int index) const {
    return List()->AccessibleRow(index);
}

int GameListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* row = dynamic_cast<const GameRowAccessible*>(child);
    // Interfaces of another type, stale rows and rows of another list all get -1.
    if (row == nullptr || !row->isValid() || row->parent() != this) return -1;
    return row->Index();
}

QAccessibleInterface* GameListAccessible::childAt(int x, int y) const {
    // x and y are screen coordinates. Rows are tried in order, and nullptr comes back when the
    // point meets none.
    const QPoint local = List()->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < childCount(); ++i) {
        if (List()->RowRect(i + 1).contains(local)) return child(i);
    }
    return nullptr;
}

bool GameRowAccessible::isValid() const {
    return AccessibleItem::isValid() && index_ < Owner()->Model().ShownCount();
}

QString GameRowAccessible::text(QAccessible::Text t) const {
    if (t != QAccessible::Name || !isValid()) return {};
    const GameRow& row = Owner()->Model().Rows()[static_cast<std::size_t>(index_)];
    return QString::fromStdString(Cp1250ToUtf8(RowText(row)));
}

QRect GameRowAccessible::rect() const {
    if (!isValid()) return {};
    const QRect local = Owner()->RowRect(index_ + 1);
    // The row's rectangle in the widget, moved to screen coordinates.
    return {Owner()->mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::State GameRowAccessible::state() const {
    QAccessible::State state;
    state.selectable = true;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.selected = Owner()->Model().MarkRow() == index_ + 1;
    // A row scrolled out of view is reported offscreen but stays a child.
    state.offscreen = !Owner()->rect().intersects(Owner()->RowRect(index_ + 1));
    return state;
}

void* GameRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The action interface is the only extra interface offered.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList GameRowAccessible::actionNames() const {
    return isValid() ? QStringList{pressAction()} : QStringList{};
}

void GameRowAccessible::doAction(const QString& action) {
    // OpenRow takes the 1-based row, so the index is shifted by one.
    if (action == pressAction() && isValid()) Owner()->OpenRow(index_ + 1);
}

}  // namespace dorva
