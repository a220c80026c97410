#pragma once
// The items of a custom-drawn widget as assistive technology sees them:
// interfaces made when a reader first asks for one, registered with Qt (which
// owns them), and dropped together when the widget's items change or the
// widget goes. A factory answers for exactly one widget class.

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstddef>
#include <vector>

namespace dorva {

class AccessibleChildren {
public:
    AccessibleChildren() = default;
    AccessibleChildren(const AccessibleChildren&) = delete;
    AccessibleChildren& operator=(const AccessibleChildren&) = delete;
    ~AccessibleChildren() { Drop(); }

    // Item `index` of `count`, made by `make()` on the first question;
    // nullptr outside 0 to count − 1.
    template <typename Make>
    QAccessibleInterface* Get(int index, int count, Make make) {
        if (index < 0 || index >= count) return nullptr;
        const auto slot = static_cast<std::size_t>(index);
        if (ids_.size() <= slot) ids_.resize(slot + 1, 0);
        if (ids_[slot] == 0) ids_[slot] = QAccessible::registerAccessibleInterface(make());
        return QAccessible::accessibleInterface(ids_[slot]);
    }

    // Item `index` if a reader has asked for it, otherwise nullptr.
    QAccessibleInterface* Existing(int index) const {
        const auto slot = static_cast<std::size_t>(index);
        if (index < 0 || slot >= ids_.size() || ids_[slot] == 0) return nullptr;
        return QAccessible::accessibleInterface(ids_[slot]);
    }

    void Drop() {
        for (const QAccessible::Id id : ids_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
        ids_.clear();
    }

private:
    std::vector<QAccessible::Id> ids_;
};

// An item drawn inside a widget of class `Widget`, with no widget of its
// own: a leaf of the widget's interface that is valid while the widget lives.
template <typename Widget>
class AccessibleItem : public QAccessibleInterface {
public:
    explicit AccessibleItem(Widget* owner) : owner_(owner) {}

    bool isValid() const override { return !owner_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_.isNull() ? nullptr : owner_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return owner_.isNull() ? nullptr : QAccessible::queryAccessibleInterface(owner_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    // The widget; nullptr once it has gone.
    Widget* Owner() const { return owner_.data(); }

private:
    QPointer<Widget> owner_;
};

// For QAccessible::installFactory: Qt asks once per class of the object's
// ancestry, so answer only for the widget's own class.
template <typename Widget, typename Interface>
QAccessibleInterface* AccessibleFor(QObject* object) {
    if (object == nullptr || object->metaObject() != &Widget::staticMetaObject) return nullptr;
    return new Interface(static_cast<Widget*>(object));
}

}  // namespace dorva
