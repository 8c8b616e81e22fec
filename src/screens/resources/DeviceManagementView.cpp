/*
 * Wires the search field, status filter and package picker to one list model and shows the outcome
 * as a list, a pending state or an empty message. A change in any of the three controls passes
 * through applyFilter, which hands the model all three values together. Every model reset comes
 * back through updateState, which chooses what the panel shows and rewrites the count. Opening a
 * row copies that device into a sheet, whose actions run the callbacks given to the constructor.
 */
#include "DeviceManagementView.h"

#include "AccessibleName.h"
#include "AppLocalizer.h"
#include "DS.h"
#include "DSFitLayout.h"
#include "DSFont.h"
#include "DSLabel.h"
#include "DSText.h"
#include "DeviceDetailSheet.h"
#include "DeviceListModel.h"
#include "DeviceRowDelegate.h"
#include "PackageChoiceModel.h"
#include "PackagePicker.h"
#include "PreferenceNotifier.h"
#include "ResourceListPanel.h"
#include "ResourceListView.h"
#include "ResourceText.h"
#include "SheetFlow.h"
#include "SidebarSection.h"
#include "WorkspaceFilter.h"
#include "WorkspaceHeading.h"
#include "WorkspaceSearch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

DeviceManagementView::DeviceManagementView(const QList<DeviceRecord>& devices,
                                           const QList<AdminPackage>& packages, Actions actions,
                                           QWidget* parent)
    : WorkspacePage(parent)
    , m_actions(std::move(actions))
    , m_model(new DeviceListModel(this))
    , m_choices(new PackageChoiceModel(true, this)) {
    setObjectName(QStringLiteral("deviceManagementView"));
    setScrollable(false);
    addWidget(new WorkspaceHeading(
        fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Devices")),
        fixedText(
            QT_TRANSLATE_NOOP("AppLocalizer", "Inspect activations and manage device access."))));
    m_search = new WorkspaceSearch(
        fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Tìm device, UDID hoặc key...")));
    m_search->setObjectName(QStringLiteral("deviceSearch"));
    addWidget(m_search);
    addWidget(buildFilterRow());

    m_panel = new ResourceListPanel(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Device")),
                                    fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Activated")),
                                    QStringLiteral("desktopcomputer"));
    m_panel->setObjectName(QStringLiteral("devicePanel"));
    m_panel->view()->setModel(m_model);
    // The list is named by the section it lists.
    AccessibleName::follow(m_panel->view(), SidebarSection(SidebarSection::devices).titleKey());
    m_panel->view()->setItemDelegate(new DeviceRowDelegate(m_panel->view()));
    addWidget(m_panel, 1000);
    m_count = new DSText(QString(), DSText::Lookup::verbatim,
                         DSFont::style(DSFont::TextStyle::caption), DS::textSub());
    m_count->setObjectName(QStringLiteral("deviceCount"));
    addWidget(m_count);
    contentLayout()->addStretch(1);

    connect(m_search, &WorkspaceSearch::textChanged, this, &DeviceManagementView::applyFilter);
    connect(m_panel->view(), &ResourceListView::rowActivated, this,
            [this](const QModelIndex& index) { openDevice(index.row()); });
    // The model may build a long list on a worker, so rows can arrive after setDevices has
    // returned; the reset is what brings the panel and count up to date then.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DeviceManagementView::updateState);
    PreferenceNotifier::watch(this, [this] {
        updateState();
        m_panel->view()->viewport()->update();
    });

    // The choices go in before id 0 is selected among them. 0 means every package and equals
    // m_packageID's initial value, so picker and filter start in agreement.
    m_choices->setPackages(packages);
    m_picker->selectId(0);
    m_model->setPackages(packages);
    m_model->setDevices(devices);
    updateState();
}

// Also sets m_status and m_picker, so it has to run before applyFilter or the constructor's
// selectId(0) uses them.
QWidget* DeviceManagementView::buildFilterRow() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("deviceFilters"));
    auto* layout = new DSFitLayout(row);
    layout->setRowSpacing(8);
    layout->setColumnSpacing(12);
    layout->setFallback(DSFitLayout::Fallback::column);

    m_status = new WorkspaceFilter;
    m_status->setObjectName(QStringLiteral("deviceStatusFilter"));
    connect(m_status, &WorkspaceFilter::statusChanged, this, &DeviceManagementView::applyFilter);
    layout->addWidget(m_status);
    layout->addStretch();

    // The package picker shows its title beside it; at most 260 wide.
    auto* pickerBox = new QWidget;
    pickerBox->setMaximumWidth(260);
    auto* pickerLayout = new QHBoxLayout(pickerBox);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    pickerLayout->setSpacing(8);
    pickerLayout->addWidget(new DSText(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Package")),
                                       DSText::Lookup::localized,
                                       DSFont::style(DSFont::TextStyle::body), DS::textPrimary()));
    m_picker = new PackagePicker(m_choices);
    m_picker->setObjectName(QStringLiteral("devicePackageFilter"));
    m_picker->setMinimumContentsLength(10);
    pickerLayout->addWidget(m_picker, 1);
    // The id is stored first because applyFilter reads it from the field, while search and status
    // are read from their widgets.
    connect(m_picker, &PackagePicker::packageChosen, this, [this](qint64 id) {
        m_packageID = id;
        applyFilter();
    });
    layout->addWidget(pickerBox);
    return row;
}

void DeviceManagementView::setDevices(const QList<DeviceRecord>& devices) {
    m_model->setDevices(devices);
}

// Both models need the new list: one feeds the picker, the other matches devices by the chosen
// package's name. The chosen id is not changed here.
void DeviceManagementView::setPackages(const QList<AdminPackage>& packages) {
    m_choices->setPackages(packages);
    m_model->setPackages(packages);
}

void DeviceManagementView::applyFilter() {
    m_model->setFilter(m_search->text(), m_status->status(), m_packageID);
}

// An arrival change resets no model, so the state is refreshed directly.
void DeviceManagementView::setArrival(ListArrival arrival) {
    if (arrival == m_arrival)
        return;
    m_arrival = arrival;
    updateState();
}

// The order of the tests matters. Rows already there stay visible whatever the arrival says, and
// pending comes before both empty messages. With 5 devices and a search matching none, shown is 0
// but devices() still holds 5, so the text is the "no match" one.
void DeviceManagementView::updateState() {
    const int shown = m_model->rowCount();
    if (shown > 0) {
        m_panel->showList();
    } else if (m_panel->showPending(m_arrival)) {
        // Loading: neither an empty list nor a "no match".
    } else if (m_model->devices().isEmpty()) {
        m_panel->showEmpty(
            fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "No devices yet")),
            fixedText(QT_TRANSLATE_NOOP("AppLocalizer",
                                        "Activations will appear here when a device uses a key.")));
    } else {
        m_panel->showEmpty(
            fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Không có device nào khớp.")),
            fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Try another search.")));
    }
    m_count->setVisible(shown > 0);
    m_count->setText(
        AppLocalizer::localizedCount(QT_TRANSLATE_N_NOOP("AppLocalizer", "%n Devices"), shown));
}

void DeviceManagementView::openDevice(int row) {
    // An invalid index has row -1, and deviceAt does no range check of its own.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const DeviceRecord device = m_model->deviceAt(row);
    // Each action closes the sheet that started it once its request went through.
    auto started = std::make_shared<QPointer<QDialog>>();
    // The sheet's constructor needs the actions before the sheet exists, so they share a pointer
    // that is filled in afterwards and read only when an action runs. It becomes null if the sheet
    // is deleted.
    auto wrap = [started, device](Action action) -> DeviceDetailSheet::Action {
        return [started, device, action]() -> QCoro::Task<> {
            // The captures are read before the first suspension, since they live in the closure
            // and not in the coroutine frame; nothing after co_await touches them. The inner
            // lambda carries its own copies.
            auto task =
                SheetFlow::closeOnSuccess(*started, [action, device] { return action(device); });
            co_await std::move(task);
        };
    };
    auto* sheet =
        new DeviceDetailSheet(device, wrap(m_actions.toggleLock), wrap(m_actions.remove), this);
    *started = sheet;
    m_sheet = sheet;
    // Returns at once while the sheet stays up, so the actions hold copies of the device and not
    // references into the model's list, which can be replaced meanwhile.
    sheet->open();
}
