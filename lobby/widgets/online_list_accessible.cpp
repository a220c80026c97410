// The players list as a screen reader sees it: a list whose items are the
// rows, named by the rows' texts. The rows read the widget live, so an item
// never shows a name that the list no longer holds.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <vector>

#include "lobby/widgets/online_list.h"

namespace dorva {

namespace {

// The item has no QObject and a fixed row number, so a shorter list makes it invalid rather than
// moving it.
class OnlineListRowAccessible final : public QAccessibleInterface {
public:
    OnlineListRowAccessible(OnlineList* list, int row) : list_(list), row_(row) {}

    bool isValid() const override { return list_ && row_ <= list_->Model().RowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name) return list_->RowName(row_);
        if (t == QAccessible::Description) return list_->RowDescription(row_);
        return {};
    }

    QRect rect() const override {
        if (!isValid()) return {};
        // Clipping to the widget gives an empty rect for rows scrolled out of view, which state
        // reports as offscreen; the rest is mapped to screen coordinates.
        const QRect local = list_->RowRect(row_).intersected(list_->rect());
        return local.isEmpty() ? QRect() : QRect(list_->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        s.selectable = true;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selected = list_->MarkerRow() == row_;
        if (rect().isEmpty()) s.offscreen = true;
        return s;
    }

    int Row() const { return row_; }
    const OnlineList* List() const { return list_; }

private:
    // QPointer turns null when the widget is deleted, which isValid and window check.
    QPointer<OnlineList> list_;
    int row_;
};

class OnlineListAccessible final : public QAccessibleWidget {
public:
    // The children are the rows first, then the widget's own child interfaces, shifted by the row
    // count.
    explicit OnlineListAccessible(OnlineList* list) : QAccessibleWidget(list, QAccessible::List) {}
    // Deleting the registered row items with the list's interface leaves no row item registered
    // for a list that is gone.
    ~OnlineListAccessible() override { ResetRows(); }

    int childCount() const override { return Rows() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override {
        const int rows = Rows();
        if (index < 0) return nullptr;
        // For example, with 5 rows index 5 is the widget's child 0.
        if (index >= rows) return QAccessibleWidget::child(index - rows);
        // Ids are made on first request and kept until ResetRows, so one index gives the same item
        // each time.
        if (ids_.size() < static_cast<std::size_t>(rows)) ids_.resize(static_cast<std::size_t>(rows), 0);
        QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(new OnlineListRowAccessible(List(), index + 1));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const auto* row = dynamic_cast<const OnlineListRowAccessible*>(child))
            return row->List() == List() && row->Row() <= Rows() ? row->Row() - 1 : -1;
        const int base = QAccessibleWidget::indexOfChild(child);
        return base < 0 ? -1 : base + Rows();
    }

    // The rows of a rebuilt list are new items.
    void ResetRows() {
        // Deleting the ids makes the next child() call register new items, so an old list's items
        // are not reused for new rows.
        for (const QAccessible::Id id : ids_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
        ids_.clear();
    }

private:
    OnlineList* List() const { return static_cast<OnlineList*>(widget()); }
    int Rows() const { return List()->Model().RowCount(); }

    // Mutable because the const child() fills this cache.
    mutable std::vector<QAccessible::Id> ids_;
};

QAccessibleInterface* OnlineListFactory(const QString& className, QObject* object) {
    // The class name must match exactly, so a subclass of OnlineList gets nothing from this
    // factory.
    if (object == nullptr || className != QLatin1String(OnlineList::staticMetaObject.className()))
        return nullptr;
    auto* list = qobject_cast<OnlineList*>(object);
    return list ? new OnlineListAccessible(list) : nullptr;
}

}  // namespace

void InstallOnlineListAccessibility() {
    // The static's initialiser runs once, so the factory is installed only once however often this
    // is called.
    [[maybe_unused]] static const bool installed = (QAccessible::installFactory(OnlineListFactory), true);
}

void OnlineList::RowsChanged() {
    // With no assistive technology active there is nothing to reset or notify.
    if (!QAccessible::isActive()) return;
    if (auto* list = dynamic_cast<OnlineListAccessible*>(QAccessible::queryAccessibleInterface(this)))
        list->ResetRows();
    // A model reset tells clients to fetch the list's children again.
    QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
}

}  // namespace dorva
