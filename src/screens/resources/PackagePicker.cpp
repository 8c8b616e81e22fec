#include "PackagePicker.h"

#include "AccessibleName.h"
#include "AppLocalizer.h"
#include "DSPopupItemDelegate.h"
#include "PackageChoiceModel.h"
#include "PreferenceNotifier.h"

#include <QCompleter>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QTimer>

PackagePicker::PackagePicker(PackageChoiceModel* model, QWidget* parent)
    : QComboBox(parent)
    , m_choices(model) {
    setModel(model);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(18);
    setMaxVisibleItems(visibleRows);
    // 10 000 packages: the popup lays its rows out without measuring each one.
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);

    // Searchable: typing narrows the packages to the names that contain the text, in a list of
    // at most `visibleRows` rows; choosing one is the same as choosing it from the list. The
    // typed text never becomes a package of its own.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    auto* completer = new QCompleter(model, this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setMaxVisibleItems(visibleRows);
    if (auto* list = qobject_cast<QListView*>(completer->popup())) {
        list->setUniformItemSizes(true);
        list->setItemDelegate(new DSPopupItemDelegate(list));
    }
    setCompleter(completer);
    // The "all packages" choice is looked up too: the field shows it again in the new language.
    const auto placeholder = [this] {
        lineEdit()->setPlaceholderText(AppLocalizer::localized("Search packages"));
        restoreText();
    };
    placeholder();
    PreferenceNotifier::watch(this, placeholder);
    // It chooses a package, whether it is opened or typed into.
    const QString name = QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Package"));
    AccessibleName::follow(this, name);
    AccessibleName::follow(lineEdit(), name);
    // Leaving the field shows the chosen package again, whatever was typed.
    connect(lineEdit(), &QLineEdit::editingFinished, this,
            [this] { QTimer::singleShot(0, this, [this] { restoreText(); }); });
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
    restoreText();
}

void PackagePicker::restoreText() {
    if (lineEdit()->hasFocus() && completer()->popup()->isVisible())
        return;
    const QString shown = currentIndex() >= 0 ? itemText(currentIndex()) : QString();
    if (lineEdit()->text() != shown)
        lineEdit()->setText(shown);
}

void PackagePicker::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    restoreText();
}

std::optional<qint64> PackagePicker::selectedId() const {
    const int row = currentIndex();
    if (row < 0)
        return std::nullopt;
    const qint64 id = m_choices->idAt(row);
    return id >= 0 ? std::optional<qint64>(id) : std::nullopt;
}
