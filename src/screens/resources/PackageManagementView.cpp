/*
 * Shows the packages with a search, counts and an empty or loading state, and opens the sheets
 * that create, edit and delete them. Data flows one way: setPackages and the search change the
 * model, and the model's reset refreshes the panel and the counts. Changes leave through the
 * functions in m_actions, and the view does not touch its own list when one succeeds. The create
 * sheet edits the shared draft m_form in place, while a detail sheet works on a copy of its
 * package.
 */
#include "PackageManagementView.h"

#include "AccessibleName.h"
#include "AppLocalizer.h"
#include "DS.h"
#include "DSActionButton.h"
#include "DSFont.h"
#include "DSInputFrame.h"
#include "DSSymbolView.h"
#include "DSText.h"
#include "FormToggle.h"
#include "PackageDetailSheet.h"
#include "PackageListModel.h"
#include "PackageRowDelegate.h"
#include "PreferenceNotifier.h"
#include "ResourceListPanel.h"
#include "ResourceListView.h"
#include "ResourceText.h"
#include "SheetFlow.h"
#include "SidebarSection.h"
#include "StoreErrorLine.h"
#include "WorkspaceField.h"
#include "WorkspaceForm.h"
#include "WorkspaceHeading.h"
#include "WorkspacePage.h"
#include "WorkspaceSearch.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Adapts an update that reports success as a bool to the Task<> the detail sheet expects; the bool
// goes to closeOnSuccess and no further. The parameters are taken by value because a coroutine
// keeps copies of those in its frame, while references could dangle once it suspends.
QCoro::Task<> saveAndClose(QPointer<QDialog> sheet,
                           std::function<QCoro::Task<bool>(AdminPackage, PackageUpdate)> onUpdate,
                           AdminPackage package, PackageUpdate update) {
    auto task = SheetFlow::closeOnSuccess(sheet, [=] { return onUpdate(package, update); });
    co_await std::move(task);
}

// The same adaptation for a delete, by value for the same reason.
QCoro::Task<> deleteAndClose(QPointer<QDialog> sheet,
                             std::function<QCoro::Task<bool>(AdminPackage)> onDelete,
                             AdminPackage package) {
    auto task = SheetFlow::closeOnSuccess(sheet, [=] { return onDelete(package); });
    co_await std::move(task);
}

// A symbol beside a caption line.
QWidget* countLabel(const QString& symbol, DSText* text) {
    auto* label = new QWidget;
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new DSSymbolView(symbol, 11, DS::textSub()));
    row->addWidget(text);
    // Fixed in both directions, so spare width goes to the stretch at the end of the row and the
    // symbol stays next to its text.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}
} // namespace

PackageManagementView::PackageManagementView(const AppState* appState, PackageFormData* form,
                                             Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_appState(appState)
    , m_form(form)
    , m_actions(std::move(actions))
    , m_model(new PackageListModel(this)) {
    setObjectName(QStringLiteral("packagesScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new WorkspacePage;
    // The page does not scroll as a whole, which keeps the heading and the search in place above
    // the list.
    page->setScrollable(false);
    outer->addWidget(page);

    m_heading =
        new WorkspaceHeading(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Packages")),
                             fixedText(QT_TRANSLATE_NOOP(
                                 "AppLocalizer", "Organize projects and control their access.")));
    m_heading->setAction(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Tạo Package")),
                         [this] { openCreate(); });
    page->addWidget(m_heading);

    auto* counts = new QWidget;
    m_counts = counts;
    auto* countRow = new QHBoxLayout(counts);
    countRow->setContentsMargins(0, 0, 0, 0);
    countRow->setSpacing(20);
    const QFont caption = DSFont::style(DSFont::TextStyle::caption);
    // Verbatim, because refreshCounts sets text that is already translated and has its number
    // filled in. The label cannot translate it again, so a language change has to go through
    // refreshCounts.
    m_packageCount = new DSText(QString(), DSText::Lookup::verbatim, caption, DS::textSub());
    m_packageCount->setObjectName(QStringLiteral("packageCount"));
    m_maintenanceCount = new DSText(QString(), DSText::Lookup::verbatim, caption, DS::textSub());
    m_maintenanceCount->setObjectName(QStringLiteral("maintenanceCount"));
    countRow->addWidget(countLabel(QStringLiteral("shippingbox"), m_packageCount));
    countRow->addWidget(countLabel(QStringLiteral("wrench.and.screwdriver"), m_maintenanceCount));
    countRow->addStretch(1);
    page->addWidget(counts);

    m_search = new WorkspaceSearch(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Search packages")));
    m_search->setObjectName(QStringLiteral("packageSearch"));
    page->addWidget(m_search);

    m_panel = new ResourceListPanel(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Package")),
                                    fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Access")),
                                    QStringLiteral("shippingbox"));
    m_panel->view()->setModel(m_model);
    // The list is named by the section it lists.
    AccessibleName::follow(m_panel->view(), SidebarSection(SidebarSection::packages).titleKey());
    m_panel->view()->setItemDelegate(new PackageRowDelegate(m_panel->view()));
    m_panel->view()->setObjectName(QStringLiteral("packageList"));
    // The panel is weighted 1000 against 1 for the stretch below it, so it gets nearly all the
    // spare height; the stretch takes up what the panel cannot use.
    page->addWidget(m_panel, 1000);
    page->contentLayout()->addStretch(1);

    connect(m_search, &WorkspaceSearch::textChanged, m_model, &PackageListModel::setSearch);
    // Every change of the shown rows ends in a reset, also when a long list's index is swapped
    // in later: the panel and the counts follow the model's list, not the calls that lead to it.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // The list goes first: refreshCounts asks the panel whether it shows loading, and
        // refreshList is what settles that.
        refreshList();
        refreshCounts();
    });
    connect(m_panel->view(), &ResourceListView::rowActivated, this,
            [this](const QModelIndex& index) { openDetail(index.row()); });
    // The count texts are built here and the rows are painted by a delegate, so neither follows a
    // preference by itself: the texts are rebuilt and the viewport is repainted.
    PreferenceNotifier::watch(this, [this] {
        refreshCounts();
        m_panel->view()->viewport()->update();
    });
    // No reset has happened yet, so the first state of the panel and the counts is set by hand.
    refreshList();
    refreshCounts();
}

PackageManagementView::~PackageManagementView() = default;

// Refreshes nothing itself. For a long list the model still holds the old packages when this
// returns, and the reset that follows later updates the view.
void PackageManagementView::setPackages(const QList<AdminPackage>& packages) {
    m_model->setPackages(packages);
}

// An arrival can change without any change of rows, for instance when an empty list has finished
// loading, so no model reset can be relied on here and both refreshes are called directly.
void PackageManagementView::setArrival(ListArrival arrival) {
    if (arrival == m_arrival)
        return;
    m_arrival = arrival;
    refreshList();
    refreshCounts();
}

// The order of the tests decides what is seen. Rows to show win over any arrival state, so a
// reload does not hide them. With no rows, a pending state comes before both empty texts. After
// that, 0 packages in the model means there are none, while 5 packages and no row means the search
// matched nothing.
void PackageManagementView::refreshList() {
    if (m_model->rowCount() > 0) {
        m_panel->showList();
    } else if (m_panel->showPending(m_arrival)) {
        // Loading: neither an empty list nor a "no match".
    } else if (m_model->packages().isEmpty()) {
        m_panel->showEmpty(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Chưa có package nào.")),
                           fixedText(QT_TRANSLATE_NOOP(
                               "AppLocalizer", "Create a package to start managing keys.")));
    } else {
        m_panel->showEmpty(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "No matching packages")),
                           fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Try another search.")));
    }
}

void PackageManagementView::refreshCounts() {
    // Counts of zero would say the account is empty while its packages are still coming.
    m_counts->setVisible(!m_panel->showsLoading() && m_arrival == ListArrival::arrived);
    // Both numbers cover the whole list and not the search result: with 12 packages, 3 of them in
    // maintenance, a search that leaves one row still shows 12 and 3.
    m_packageCount->setText(AppLocalizer::localizedCount(
        QT_TRANSLATE_N_NOOP("AppLocalizer", "%n Packages"), m_model->packages().size()));
    m_maintenanceCount->setText(AppLocalizer::localizedCount(
        QT_TRANSLATE_N_NOOP("AppLocalizer", "%n in maintenance"), m_model->maintenanceCount()));
}

QString PackageManagementView::countsText() const {
    return m_packageCount->shownText() + QLatin1Char('|') + m_maintenanceCount->shownText();
}

// An earlier create sheet is closed before the next is built, so two sheets do not edit the one
// draft at the same time. The new sheet is filled from that draft and shows what was typed before.
void PackageManagementView::openCreate() {
    SheetFlow::openCreate(m_actions.clearMessages, {}, [this] {
        if (m_createSheet)
            m_createSheet->close();
        m_createSheet = buildCreateSheet();
        m_createSheet->open();
    });
}

// Returns a function and not the sheet, because the answer is wanted later, when a create has
// finished. By then the view may be gone or the sheet closed, which gives null, or another create
// sheet may be open, which is then the one returned.
std::function<QDialog*()> PackageManagementView::openCreateSheet() {
    return [self = QPointer<PackageManagementView>(this)]() -> QDialog* {
        if (!self || !self->m_createSheet || !self->m_createSheet->isVisible())
            return nullptr;
        return self->m_createSheet;
    };
}

// The draft lives outside the sheet: widgets start from m_form and write each change back to it,
// so closing the sheet without creating loses nothing. The sheet deletes itself on close, and
// m_form, which it does not own, has to outlive it.
WorkspaceForm* PackageManagementView::buildCreateSheet() {
    auto* sheet =
        new WorkspaceForm(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Tạo Package")), this);
    StoreErrorLine::follow(sheet, m_appState);
    sheet->setObjectName(QStringLiteral("packageCreateSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);

    auto* name = new QLineEdit(m_form->name);
    name->setObjectName(QStringLiteral("createPackageName"));
    auto* link = new QLineEdit(m_form->contactLink);
    link->setObjectName(QStringLiteral("createPackageLink"));
    sheet->addWidget(new WorkspaceField(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Tên package")),
                                        dsInputStyle(name)));
    sheet->addWidget(new WorkspaceField(
        fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Contact link")), dsInputStyle(link)));
    auto* maintenance = new FormToggle(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Maintenance")));
    maintenance->setObjectName(QStringLiteral("createPackageMaintenance"));
    // Set before the toggled handler is connected, like the other starting values, so filling the
    // form does not write to the draft.
    maintenance->setChecked(m_form->maintenanceEnabled);
    auto* guest = new FormToggle(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Guest Mode")));
    guest->setObjectName(QStringLiteral("createPackageGuest"));
    guest->setChecked(m_form->guestModeEnabled);
    sheet->addWidget(maintenance);
    sheet->addWidget(guest);
    auto* create = new DSActionButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Tạo Package")),
                                      QStringLiteral("plus"), DSActionButton::Style::primary);
    create->setObjectName(QStringLiteral("createPackageButton"));
    sheet->addWidget(create);

    const auto placeholders = [name, link] {
        name->setPlaceholderText(AppLocalizer::localized("Package name"));
        link->setPlaceholderText(AppLocalizer::localized("https://\u2026"));
    };
    placeholders();
    // The sheet is the context of this and the following connections, so they end with it and the
    // captured widgets are not used after their deletion.
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, sheet,
            placeholders);

    PackageFormData* form = m_form;
    // A name of spaces alone keeps the button disabled. Trimming is for this test only; the draft
    // keeps the text as typed.
    const auto updateEnabled = [form, create] {
        create->setEnabled(!form->name.trimmed().isEmpty());
    };
    updateEnabled();
    connect(name, &QLineEdit::textChanged, sheet, [form, updateEnabled](const QString& text) {
        // Stored before updateEnabled runs, because that reads the name from the draft and would
        // otherwise judge the previous text.
        form->name = text;
        updateEnabled();
    });
    connect(link, &QLineEdit::textChanged, sheet,
            [form](const QString& text) { form->contactLink = text; });
    connect(maintenance, &QAbstractButton::toggled, sheet,
            [form](bool on) { form->maintenanceEnabled = on; });
    connect(guest, &QAbstractButton::toggled, sheet,
            [form](bool on) { form->guestModeEnabled = on; });

    connect(create, &QAbstractButton::clicked, sheet, [this, form, create] {
        if (create->isLoading())
            return;
        // A copy, so that typing during the request changes the draft but not the values being
        // sent.
        const PackageFormData values = *form;
        SheetFlow::runCreate(
            m_actions.clearMessages, create, openCreateSheet(),
            [send = m_actions.create, values] { return send(values); },
            // A package the service created is not offered again: the draft starts empty.
            [form] { *form = PackageFormData{}; });
    });
    return sheet;
}

void PackageManagementView::openDetail(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because packageAt returns a reference into the model's list, which a later
    // setPackages replaces while the sheet is still open.
    const AdminPackage package = m_model->packageAt(row);
    // The two actions need the sheet to close, but they are arguments of its constructor and so
    // exist before it does. They share this holder, which is filled right after the construction
    // and read only when an action runs. It holds a QPointer, so it neither keeps the sheet alive
    // nor dangles after its deletion.
    auto holder = std::make_shared<QPointer<QDialog>>();
    auto* sheet = new PackageDetailSheet(
        package,
        [holder, onUpdate = m_actions.update, package](PackageUpdate update) {
            return saveAndClose(*holder, onUpdate, package, update);
        },
        [holder, onDelete = m_actions.remove, package] {
            return deleteAndClose(*holder, onDelete, package);
        },
        this);
    *holder = sheet;
    m_detailSheet = sheet;
    // open returns at once and the actions run after this function has ended, which is why they
    // capture copies and the shared holder and no references to locals.
    sheet->open();
}
