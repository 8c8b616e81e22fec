/*
 * Builds the keys screen and carries events between its widgets, the list model and the shell's
 * callbacks. Filter input goes straight to the model, and the model's reset brings control back to
 * refreshList, which picks between rows, a pending state and an empty text. Creation edits the
 * shell's draft through m_form and sends a copy of it, while a detail sheet works on its own copy
 * of a key. Sheets are held by QPointer, because they can be deleted while the screen or a running
 * request still refers to them.
 */
#include "KeyManagementView.h"

#include "AccessibleName.h"
#include "AppLocalizer.h"
#include "DS.h"
#include "DSActionButton.h"
#include "DSFitLayout.h"
#include "DSFont.h"
#include "DSLabel.h"
#include "DSText.h"
#include "KeyListModel.h"
#include "KeyRowDelegate.h"
#include "ListClock.h"
#include "PackageChoiceModel.h"
#include "PackagePicker.h"
#include "PreferenceNotifier.h"
#include "ResourceListPanel.h"
#include "ResourceListView.h"
#include "ResourceText.h"
#include "SheetFlow.h"
#include "SidebarSection.h"
#include "StoreErrorLine.h"
#include "WorkspaceFilter.h"
#include "WorkspaceHeading.h"
#include "WorkspacePage.h"
#include "WorkspaceSearch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Takes its arguments by value: they live in the coroutine's frame, so the key and the callback
// last until the action resolves, even if the list or the sheet is gone by then. The sheet is a
// QPointer for the same reason.
QCoro::Task<> keyActionAndClose(QPointer<QDialog> sheet, KeyManagementView::KeyCallback action,
                                LicenseKey key) {
    auto task = SheetFlow::closeOnSuccess(sheet, [=] { return action(key); });
    co_await std::move(task);
}

// The same flow as keyActionAndClose for the one action that needs a second value, the chosen
// time.
QCoro::Task<> saveTimeAndClose(QPointer<QDialog> sheet,
                               std::function<QCoro::Task<bool>(LicenseKey, QDateTime)> updateExpiry,
                               LicenseKey key, QDateTime expiresAt) {
    auto task = SheetFlow::closeOnSuccess(sheet, [=] { return updateExpiry(key, expiresAt); });
    co_await std::move(task);
}
} // namespace

// Creates the widgets first, then connects them, and fills the list area last: refreshList reads
// m_panel and m_count, so both must exist before anything can call it.
KeyManagementView::KeyManagementView(const AppState* appState, KeyFormData* form, Actions actions,
                                     QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_form(form)
    , m_actions(std::move(actions))
    , m_model(new KeyListModel(this))
    , m_packageChoices(new PackageChoiceModel(true, this)) {
    setObjectName(QStringLiteral("keysScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new WorkspacePage;
    // The page stays still and the list scrolls inside it; the panel's stretch of 1000 against 1
    // for the trailing stretch gives the list nearly all spare height.
    page->setScrollable(false);
    outer->addWidget(page);

    m_heading = new WorkspaceHeading(
        fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Keys")),
        fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Issue, inspect and revoke access keys.")));
    m_heading->setAction(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Tạo Key")),
                         [this] { openCreate(); });
    page->addWidget(m_heading);

    m_search = new WorkspaceSearch(
        fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Tìm key hoặc package...")));
    m_search->setObjectName(QStringLiteral("keySearch"));
    page->addWidget(m_search);

    // Status filter and package filter share a row while it fits, else stack.
    auto* filters = new QWidget;
    auto* filterLayout = new DSFitLayout(filters);
    filterLayout->setColumnSpacing(12);
    m_status = new WorkspaceFilter;
    m_status->setObjectName(QStringLiteral("keyStatusFilter"));
    filterLayout->addWidget(m_status);
    filterLayout->addStretch();
    auto* packageFilter = new QWidget;
    auto* packageRow = new QHBoxLayout(packageFilter);
    packageRow->setContentsMargins(0, 0, 0, 0);
    packageRow->setSpacing(8);
    packageRow->addWidget(new DSText(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Package")),
                                     DSText::Lookup::localized, DSFont::system(13),
                                     DS::textPrimary()));
    m_packageFilter = new PackagePicker(m_packageChoices);
    m_packageFilter->setObjectName(QStringLiteral("keyPackageFilter"));
    packageRow->addWidget(m_packageFilter, 1);
    packageFilter->setMaximumWidth(260);
    packageFilter->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    filterLayout->addWidget(packageFilter);
    page->addWidget(filters);

    m_panel = new ResourceListPanel(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Key Code")),
                                    fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Status")),
                                    QStringLiteral("key.horizontal"));
    m_panel->view()->setModel(m_model);
    // The list is named by the section it lists.
    AccessibleName::follow(m_panel->view(), SidebarSection(SidebarSection::keys).titleKey());
    m_panel->view()->setItemDelegate(new KeyRowDelegate(m_panel->view()));
    m_panel->view()->setObjectName(QStringLiteral("keyList"));
    page->addWidget(m_panel, 1000);
    m_count = new DSText(QString(), DSText::Lookup::verbatim,
                         DSFont::style(DSFont::TextStyle::caption), DS::textSub());
    m_count->setObjectName(QStringLiteral("keyCount"));
    page->addWidget(m_count);
    page->contentLayout()->addStretch(1);

    // Picks the entry with id 0, which filters nothing, before the connections are made. The model
    // starts at package 0 too, so the two agree without a signal.
    m_packageFilter->selectId(0);

    connect(m_search, &WorkspaceSearch::textChanged, m_model, &KeyListModel::setSearch);
    connect(m_status, &WorkspaceFilter::statusChanged, m_model, &KeyListModel::setStatus);
    connect(m_packageFilter, &PackagePicker::packageChosen, m_model, &KeyListModel::setPackageID);
    // Every change of the shown rows ends in a reset, also when a long list's index is swapped
    // in later: the panel and the count line follow the rows, not the calls that lead to them.
    connect(m_model, &QAbstractItemModel::modelReset, this, &KeyManagementView::refreshList);
    connect(m_panel->view(), &ResourceListView::rowActivated, this,
            [this](const QModelIndex& index) { openDetail(index.row()); });
    // Row texts are worked out while painting, so a repaint of the viewport is enough for them;
    // the count and the empty texts are stored strings and must be set again by refreshList.
    PreferenceNotifier::watch(this, [this] {
        refreshList();
        m_panel->view()->viewport()->update();
    });
    // No reset has happened yet, so the first state of the panel and the count is set by hand.
    refreshList();
}

KeyManagementView::~KeyManagementView() = default;

// Needs no refreshList of its own, unlike setPackages and setArrival, which change what an empty
// list says without resetting the model.
void KeyManagementView::setKeys(const QList<LicenseKey>& keys) {
    m_model->setKeys(keys);
}

void KeyManagementView::setPackages(const QList<AdminPackage>& packages) {
    m_packages = packages;
    // The picker keeps its choice; the filter itself lives in the model and is not touched.
    m_packageChoices->setPackages(packages);
    // Selects id 0 again only when the picker has no current entry and the model filters by no
    // package. With the model on package 7 and no current entry, nothing is selected here, so the
    // filter on 7 is not silently dropped.
    if (m_packageFilter->currentIndex() < 0 && m_model->packageID() == 0)
        m_packageFilter->selectId(0);
    // An open creation sheet gets the new packages as well; the pointer is null once that sheet is
    // deleted.
    if (m_createForm)
        m_createForm->setPackages(packages);
    refreshList();
}

void KeyManagementView::setArrival(ListArrival arrival) {
    if (arrival == m_arrival)
        return;
    m_arrival = arrival;
    refreshList();
}

// Checks in order of precedence: shown rows win over any arrival state, so a list already on
// screen stays there during a reload; then the pending state; only then an empty text.
void KeyManagementView::refreshList() {
    const int shown = m_model->rowCount();
    m_count->setVisible(shown > 0);
    m_count->setText(
        AppLocalizer::localizedCount(QT_TRANSLATE_N_NOOP("AppLocalizer", "%n Keys"), shown));
    if (shown > 0) {
        m_panel->showList();
        return;
    }
    if (m_panel->showPending(m_arrival))
        return;
    // Looks at the unfiltered keys to tell an empty list from one filtered down to nothing. With
    // 40 keys and no match, the title says that nothing matches and the message suggests another
    // search, unless there are no packages, which takes over the message.
    const bool noKeys = m_model->keys().isEmpty();
    const QString title =
        noKeys ? fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "No keys yet"))
               : fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Không có key nào khớp."));
    QString message;
    if (m_packages.isEmpty())
        message =
            fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Create a package before issuing keys."));
    else if (noKeys)
        message =
            fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Create your first key to grant access."));
    else
        message = fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Try another search."));
    m_panel->showEmpty(title, message);
}

// Uses isHidden, not isVisible: it is about the line's own flag, so the text is also returned
// while the screen itself is not shown.
QString KeyManagementView::countText() const {
    return m_count->isHidden() ? QString() : m_count->shownText();
}

void KeyManagementView::openCreate() {
    SheetFlow::openCreate(
        m_actions.clearMessages,
        [this] {
            // Preselects the first package only when the draft has none, so a choice made earlier
            // survives reopening the sheet.
            if (!m_form->packageID && !m_packages.isEmpty())
                m_form->packageID = m_packages.first().id;
        },
        [this] {
            // Closes the previous sheet first, since two open sheets would edit the same draft.
            if (m_createSheet)
                m_createSheet->close();
            m_createSheet = buildCreateSheet();
            m_createSheet->open();
        });
}

// The returned function looks the sheet up when called, not when made. A request that ends after
// the sheet was closed therefore gets null, and one that outlives the screen does too.
std::function<QDialog*()> KeyManagementView::openCreateSheet() {
    return [self = QPointer<KeyManagementView>(this)]() -> QDialog* {
        if (!self || !self->m_createSheet || !self->m_createSheet->isVisible())
            return nullptr;
        return self->m_createSheet;
    };
}

WorkspaceForm* KeyManagementView::buildCreateSheet() {
    auto* sheet = new WorkspaceForm(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Tạo Key")), this);
    StoreErrorLine::follow(sheet, m_appState);
    sheet->setObjectName(QStringLiteral("keyCreateSheet"));
    // Closing deletes the sheet and the form in it, which sets m_createSheet and m_createForm back
    // to null.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* form = new KeyCreateForm(m_form);
    form->setPackages(m_packages);
    sheet->addWidget(form);
    m_createForm = form;

    QPointer<KeyCreateForm> fields(form);
    DSActionButton* create = form->createButton();
    connect(create, &QAbstractButton::clicked, sheet, [this, fields, create] {
        if (create->isLoading() || !fields)
            return;
        // Edits still pending in the fields must reach the draft before it is copied on the next
        // line, or the request would carry the old values. The copy then keeps later edits out of
        // the running request.
        fields->commitEdits();
        const KeyFormData values = *m_form;
        // The key form keeps its values after a creation.
        SheetFlow::runCreate(m_actions.clearMessages, create, openCreateSheet(),
                             [send = m_actions.create, values] { return send(values); }, {});
    });
    return sheet;
}

void KeyManagementView::openDetail(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because keyAt returns a reference into the model's list, which a new list can
    // replace while the sheet is open.
    const LicenseKey key = m_model->keyAt(row);
    // A key without an expiry starts the sheet's time at the present moment.
    const QDateTime seed = key.expiresAt ? *key.expiresAt : QDateTime::currentDateTime();
    // The sheet's constructor wants the callbacks before the sheet exists. They share this holder,
    // which is filled right after construction and read only when an action runs; a plain QPointer
    // copied into them would stay null.
    auto holder = std::make_shared<QPointer<QDialog>>();
    const auto wrap = [holder, key](KeyCallback callback) -> KeyDetailSheet::Action {
        return [holder, key, callback] { return keyActionAndClose(*holder, callback, key); };
    };
    auto* sheet = new KeyDetailSheet(
        key, seed, wrap(m_actions.toggleLock), wrap(m_actions.resetDevice),
        [holder, key, updateExpiry = m_actions.updateExpiry](QDateTime expiresAt) {
            return saveTimeAndClose(*holder, updateExpiry, key, expiresAt);
        },
        wrap(m_actions.remove), this);
    *holder = sheet;
    m_detailSheet = sheet;
    sheet->open();
}
