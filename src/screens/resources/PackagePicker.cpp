#include "PackagePicker.h"

#include "PackageChoiceModel.h"

#include <QListView>
#include <QSignalBlocker>

PackagePicker::PackagePicker(PackageChoiceModel* model, QWidget* parent)
    : QComboBox(parent)
    , m_choices(model) {
    setModel(model);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(18);
    setMaxVisibleItems(16);
    // 10 000 packages: the popup lays its rows out without measuring each one.
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Keeps the choice across the rebuild without telling anyone.
        setProperty("pendingId", selectedId() ? QVariant(*selectedId()) : QVariant());
        blockSignals(true);
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        const QVariant pending = property("pendingId");
        selectId(pending.isValid() ? std::optional<qint64>(pending.toLongLong()) : std::nullopt);
        blockSignals(false);
    });
    connect(this, &QComboBox::activated, this, [this](int row) {
        const qint64 id = m_choices->idAt(row);
        if (id >= 0)
            Q_EMIT packageChosen(id);
    });
}

void PackagePicker::selectId(std::optional<qint64> id) {
    const QSignalBlocker blocker(this);
    setCurrentIndex(id ? m_choices->rowOfId(*id) : -1);
}

std::optional<qint64> PackagePicker::selectedId() const {
    const int row = currentIndex();
    if (row < 0)
        return std::nullopt;
    const qint64 id = m_choices->idAt(row);
    return id >= 0 ? std::optional<qint64>(id) : std::nullopt;
}
