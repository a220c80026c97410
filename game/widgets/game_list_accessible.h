#pragma once
// GameList as assistive technology sees it: a list whose items are the
// shown rows, each named by its three lines ("hra 1, adam, eva, HRAJE SE"),
// selectable, the marked one selected. Screen readers and UI tests find the
// games by these names.

#include <QAccessibleWidget>

#include "game/widgets/accessible_children.h"

namespace dorva {

class GameList;

// Installed by every GameList (Qt keeps one copy of a factory).
QAccessibleInterface* GameListAccessibleFactory(const QString& key, QObject* object);

class GameListAccessible : public QAccessibleWidget {
public:
    explicit GameListAccessible(GameList* list);
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    GameList* List() const;
};

// One row, by its index among the shown rows; invalid once a rebuild has
// dropped it. Its press action does what a double click does: it selects the
// row and opens its game.
class GameRowAccessible : public AccessibleItem<GameList>, public QAccessibleActionInterface {
public:
    GameRowAccessible(GameList* list, int index) : AccessibleItem(list), index_(index) {}
    bool isValid() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    int Index() const { return index_; }

private:
    int index_;
};

}  // namespace dorva
