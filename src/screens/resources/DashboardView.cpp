/*
 * Builds the dashboard page and keeps it in step with the data handed to it. The constructor first
 * builds the fixed frame of metric cards, overview and activations, then the fill methods put the
 * data in. Later each setter stores its part and refreshes what depends on it: rows are rebuilt,
 * while cards, bars and texts are updated in place. Clicks leave the page as navigate signals with
 * a sidebar section. A placeholder covers the content while a load runs and there are neither
 * packages nor keys.
 */
#include "DashboardView.h"

#include "DS.h"
#include "DSFitLayout.h"
#include "DSFont.h"
#include "DSSymbolView.h"
#include "DSText.h"
#include "DSTextButton.h"
#include "DashboardActivationRow.h"
#include "DashboardCard.h"
#include "DashboardDivider.h"
#include "DashboardLinkButton.h"
#include "DashboardMetricCard.h"
#include "DashboardPackageRow.h"
#include "DashboardPlaceholder.h"
#include "DashboardRules.h"
#include "ListClock.h"
#include "NumberDisplay.h"
#include "PreferenceNotifier.h"
#include "ResourceText.h"
#include "UserQuotaBar.h"
#include "WorkspaceHeading.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int cardSpacing = 14;

QFont headlineFont() {
    return DSFont::style(DSFont::TextStyle::headline);
}

// Marking a string with QT_TRANSLATE_NOOP translates nothing by itself. The localized lookup asked
// for here is what tells DSText to treat the text as a key to look up.
DSText* localizedText(const char* text, const QFont& font, const AdaptiveColor& color) {
    return new DSText(fixedText(text), DSText::Lookup::localized, font, color);
}

// A widget holding `content` with extra space around it.
QWidget* padded(QWidget* content, int top, int bottom) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, top, 0, bottom);
    layout->setSpacing(0);
    layout->addWidget(content);
    return box;
}

} // namespace

// Of the devices, the page keeps the newest few and whether the list was empty, not the list
// itself. The active keys are counted against the clock at this moment and again in setKeys, so a
// key that expires in between stays in the count until then.
DashboardView::DashboardView(const DashboardSummary& summary, const QList<AdminPackage>& packages,
                             const QList<LicenseKey>& keys, const QList<DeviceRecord>& devices,
                             const QList<AdminUser>& users, bool isLoading, QWidget* parent)
    : WorkspacePage(parent)
    , m_summary(summary)
    , m_packages(packages)
    , m_keys(keys)
    , m_newest(DashboardRules::newestActivations(devices))
    , m_devicesEmpty(devices.isEmpty())
    , m_users(users)
    , m_isLoading(isLoading)
    , m_activeKeys(DashboardRules::activeKeyCount(keys, ListClock::nowMSecs())) {
    setObjectName(QStringLiteral("dashboardView"));
    addWidget(new WorkspaceHeading(
        fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Tổng quan")),
        fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Your API workspace at a glance."))));
    addWidget(buildMetrics());
    addWidget(buildOverview());
    addWidget(buildActivations());
    // The fill methods write into layouts, texts and bars that the build methods create, so they
    // must come after them. fillPackageRows also needs the card's "View all" button as the start
    // of its Tab order.
    fillPackageRows();
    fillAccount();
    fillActivations();
    updatePlaceholder();
    // The active-key count is written in the interface language.
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, this,
            [this] { m_activeKeysValue->setText(NumberDisplay::format(m_activeKeys)); });
}

QWidget* DashboardView::buildMetrics() {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("dashboardMetrics"));
    m_metricLayout = new DSFitLayout(block);
    m_metricLayout->setRowSpacing(cardSpacing);
    m_metricLayout->setColumnSpacing(cardSpacing);
    // Four cards in a row need 700; the fallback is a grid of two columns, which makes two rows of
    // two.
    m_metricLayout->setRowMinimumWidth(700);
    m_metricLayout->setFallback(DSFitLayout::Fallback::grid, 2);
    struct Metric {
        const char* title;
        qint64 value;
        const char* symbol;
        SidebarSection section;
    };
    // The order is shared with setSummary, which hands new values to the cards by position. Adding
    // or moving an entry here means doing the same there.
    const Metric metrics[] = {
        {QT_TRANSLATE_NOOP("AppLocalizer", "Packages"), m_summary.packageCount, "shippingbox",
         SidebarSection::packages},
        {QT_TRANSLATE_NOOP("AppLocalizer", "Keys"), m_summary.keyCount, "key.horizontal",
         SidebarSection::keys},
        {QT_TRANSLATE_NOOP("AppLocalizer", "Devices"), m_summary.activeDeviceCount,
         "desktopcomputer", SidebarSection::devices},
        {QT_TRANSLATE_NOOP("AppLocalizer", "Locked Keys"), m_summary.lockedKeyCount, "lock.shield",
         SidebarSection::keys},
    };
    for (const Metric& metric : metrics) {
        auto* card = new DashboardMetricCard(fixedText(metric.title), metric.value,
                                             QString::fromLatin1(metric.symbol));
        // Copied so that the lambda can hold it by value: the array is local and gone by the time
        // a card is clicked.
        const SidebarSection section = metric.section;
        connect(card, &QAbstractButton::clicked, this,
                [this, section] { Q_EMIT navigate(section); });
        m_metricLayout->addWidget(card);
        // Kept so that setSummary can change the values without building the cards again.
        m_metricCards.append(card);
    }
    return block;
}

// The stretch between the two pushes the trailing widget to the right edge. Besides the card
// titles, this also lays out the "Active Keys" line, with the count as its trailing widget.
QWidget* DashboardView::cardHeader(QWidget* title, QWidget* trailing, int bottomPadding) {
    auto* header = new QWidget;
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, bottomPadding);
    layout->addWidget(title, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(trailing, 0, Qt::AlignVCenter);
    return header;
}

QWidget* DashboardView::buildOverview() {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("dashboardOverview"));
    m_overviewLayout = new DSFitLayout(block);
    m_overviewLayout->setRowSpacing(20);
    m_overviewLayout->setColumnSpacing(20);
    // The two cards differ in height, so in a row they are aligned at the top.
    m_overviewLayout->setRowAlignment(Qt::AlignTop);
    m_overviewLayout->setFallback(DSFitLayout::Fallback::column);

    // The package card: at least 380 wide and taking what is left of the row.
    auto* packages = new DashboardCard(380);
    packages->setObjectName(QStringLiteral("dashboardPackages"));
    packages->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_packagesViewAll =
        new DashboardLinkButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "View all")));
    connect(m_packagesViewAll, &QAbstractButton::clicked, this,
            [this] { Q_EMIT navigate(SidebarSection::packages); });
    packages->addWidget(cardHeader(localizedText(QT_TRANSLATE_NOOP("AppLocalizer", "Packages"),
                                                 headlineFont(), DS::textPrimary()),
                                   m_packagesViewAll));
    // The rows get a widget and layout of their own, so that fillPackageRows can clear them
    // without touching the card's header.
    auto* rows = new QWidget;
    m_packageRowsLayout = new QVBoxLayout(rows);
    m_packageRowsLayout->setContentsMargins(0, 0, 0, 0);
    m_packageRowsLayout->setSpacing(cardSpacing);
    packages->addWidget(rows);
    m_overviewLayout->addWidget(packages);

    // The account card: 280 wide beside the package card, the full width under it.
    auto* account = new DashboardCard(accountCardWidth);
    account->setObjectName(QStringLiteral("dashboardAccount"));
    account->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto* chart = new DSSymbolView(QStringLiteral("chart.bar.xaxis"), 14, DS::textSub());
    account->addWidget(cardHeader(localizedText(QT_TRANSLATE_NOOP("AppLocalizer", "Usage & access"),
                                                headlineFont(), DS::textPrimary()),
                                  chart, 0));
    // The account name is data, so it is shown as it stands and not looked up. It starts empty and
    // gets its text in fillAccount.
    m_accountName = new DSText(QString(), DSText::Lookup::verbatim,
                               DSFont::style(DSFont::TextStyle::subheadline), DS::textSub());
    // Cuts a long name short, as the card's width is fixed beside the package card.
    m_accountName->setElides(true);
    account->addWidget(padded(m_accountName, 0, 8));
    // Zero and no limit are starting values; fillAccount sets the real ones before the constructor
    // ends.
    m_packageBar =
        new UserQuotaBar(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Packages")), 0, std::nullopt);
    account->addWidget(m_packageBar);
    m_keyBar =
        new UserQuotaBar(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Keys")), 0, std::nullopt);
    account->addWidget(padded(m_keyBar, 8, 0));
    account->addWidget(new DashboardDivider(6));
    // Verbatim, because the text is a number already formatted for the language. That is why the
    // constructor formats it again on languageChanged.
    m_activeKeysValue =
        new DSText(QString(), DSText::Lookup::verbatim, headlineFont(), DS::accentAlt());
    account->addWidget(
        cardHeader(localizedText(QT_TRANSLATE_NOOP("AppLocalizer", "Active Keys"),
                                 DSFont::style(DSFont::TextStyle::subheadline), DS::textSub()),
                   m_activeKeysValue, 0));
    m_securityButton =
        new DashboardLinkButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Account security")),
                                DashboardLinkButton::Look::filled, QStringLiteral("lock.shield"));
    connect(m_securityButton, &QAbstractButton::clicked, this,
            [this] { Q_EMIT navigate(SidebarSection::security); });
    account->addWidget(padded(m_securityButton, 6, 0));
    m_overviewLayout->addWidget(account);
    // Beside the package card the account card keeps its 280; under it, it takes the width.
    // (A card whose rows may grow would otherwise share the row's extra width.)
    m_accountCard = account;
    // The block's resize events are what eventFilter uses to choose the account card's width, so
    // without this filter the card would keep the policy given above.
    block->installEventFilter(this);
    return block;
}

QWidget* DashboardView::buildActivations() {
    // No ideal width is given, so this card keeps the hint of DSCard and expands over the page's
    // width.
    auto* card = new DashboardCard;
    card->setObjectName(QStringLiteral("dashboardActivations"));
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* titles = new QWidget;
    auto* titleLayout = new QVBoxLayout(titles);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(4);
    titleLayout->addWidget(localizedText(QT_TRANSLATE_NOOP("AppLocalizer", "Recent activations"),
                                         headlineFont(), DS::textPrimary()));
    titleLayout->addWidget(localizedText(
        QT_TRANSLATE_NOOP("AppLocalizer", "Latest devices connected to your packages."),
        DSFont::style(DSFont::TextStyle::caption), DS::textSub()));
    m_devicesViewAll =
        new DashboardLinkButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "View all")));
    connect(m_devicesViewAll, &QAbstractButton::clicked, this,
            [this] { Q_EMIT navigate(SidebarSection::devices); });
    card->addWidget(cardHeader(titles, m_devicesViewAll));
    // A separate holder again, so that fillActivations can empty the list while the titles and
    // "View all" stay.
    auto* rows = new QWidget;
    m_activationsLayout = new QVBoxLayout(rows);
    m_activationsLayout->setContentsMargins(0, 0, 0, 0);
    m_activationsLayout->setSpacing(cardSpacing);
    card->addWidget(rows);
    return card;
}

// Empties a layout along with the widgets in it. The pointers that other members hold to those
// widgets are not reset here; the caller has to drop them.
void DashboardView::clearLayout(QVBoxLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, and until then the widget is still a child of the
            // page. Hiding it takes it off the screen at once and makes the placeholder skip it.
            widget->hide();
            // Deferred, so that a refill reached from a row's own click does not destroy the row
            // while its signal is still being delivered.
            widget->deleteLater();
        }
        // takeAt hands the item over to the caller. Deleting it frees the layout entry and not the
        // widget, which is dealt with above.
        delete item;
    }
}

void DashboardView::fillPackageRows() {
    clearLayout(m_packageRowsLayout);
    // These pointers lead to widgets that clearLayout has just marked for deletion, so they are
    // dropped before new ones are made.
    m_packageDividers.clear();
    m_createPackage = nullptr;
    // Without packages, the card holds a message and a button that leads to the packages section,
    // and no rows or dividers are made.
    if (m_packages.isEmpty()) {
        auto* empty = new QWidget;
        auto* layout = new QVBoxLayout(empty);
        layout->setContentsMargins(0, 20, 0, 20);
        layout->setSpacing(12);
        layout->addWidget(localizedText(QT_TRANSLATE_NOOP("AppLocalizer", "Chưa có package nào."),
                                        DSFont::style(DSFont::TextStyle::body), DS::textSub()));
        auto* create =
            new DSTextButton(fixedText(QT_TRANSLATE_NOOP("AppLocalizer", "Tạo Package")));
        create->setObjectName(QStringLiteral("dashboardCreatePackage"));
        connect(create, &QAbstractButton::clicked, this,
                [this] { Q_EMIT navigate(SidebarSection::packages); });
        layout->addWidget(create, 0, Qt::AlignLeft);
        m_createPackage = create;
        m_packageRowsLayout->addWidget(empty);
        // The button is created after the widgets further down the page, so it would come late in
        // Tab order. This puts it right after the card's "View all".
        QWidget::setTabOrder(m_packagesViewAll, create);
        return;
    }
    const QList<AdminPackage> shown = DashboardRules::shownPackages(m_packages);
    // New widgets come last in Tab order, after the cards below: each row takes its place after
    // the card's "View all" and the rows before it, as on the page.
    QWidget* previous = m_packagesViewAll;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        auto* row = new DashboardPackageRow(shown.at(i));
        // Must come before setTabOrder, which works on widgets in the same window: a row without a
        // parent would count as a window of its own.
        m_packageRowsLayout->addWidget(row);
        QWidget::setTabOrder(previous, row);
        previous = row;
        connect(row, &QAbstractButton::clicked, this,
                [this] { Q_EMIT navigate(SidebarSection::packages); });
        QWidget* divider = nullptr;
        if (DashboardRules::packageDividerAfter(shown, i)) {
            divider = new DashboardDivider;
            m_packageRowsLayout->addWidget(divider);
        }
        // Takes one entry per shown row, null where no divider follows, so that an index here
        // matches the row's. Four packages with different ids give three dividers and then a null.
        m_packageDividers.append(divider);
    }
}

// Name and bars come from accountUsage, which falls back to the summary when there is no user. It
// therefore has to run after a change to either the users or the summary, and both setters call
// it.
void DashboardView::fillAccount() {
    const DashboardRules::AccountUsage usage = DashboardRules::accountUsage(m_users, m_summary);
    m_accountName->setText(usage.name);
    m_packageBar->setValues(usage.usedPackages, usage.maxPackages);
    m_keyBar->setValues(usage.usedKeys, usage.maxKeys);
    m_activeKeysValue->setText(NumberDisplay::format(m_activeKeys));
}

void DashboardView::fillActivations() {
    clearLayout(m_activationsLayout);
    // Goes by whether the devices handed in were empty, which was noted along with m_newest;
    // setDevices sets the two together.
    if (m_devicesEmpty) {
        auto* empty = localizedText(
            QT_TRANSLATE_NOOP("AppLocalizer",
                              "Activations will appear here when a device uses a key."),
            DSFont::style(DSFont::TextStyle::subheadline), DS::textSub());
        // The message is a full sentence, so it wraps in a narrow card.
        empty->setWraps(true);
        m_activationsLayout->addWidget(padded(empty, 20, 20));
        return;
    }
    // m_newest is already ordered and cut to the shown count, so the rows are added as they come.
    for (const DeviceRecord& device : m_newest)
        m_activationsLayout->addWidget(new DashboardActivationRow(device));
}

void DashboardView::setSummary(const DashboardSummary& summary) {
    m_summary = summary;
    // In the order of the metrics in buildMetrics, since the loop below pairs card and value by
    // index: position 3 is the locked keys, the fourth card. There must be at least as many values
    // as cards.
    const qint64 values[] = {summary.packageCount, summary.keyCount, summary.activeDeviceCount,
                             summary.lockedKeyCount};
    for (int i = 0; i < m_metricCards.size(); ++i)
        m_metricCards.at(i)->setValue(values[i]);
    // Without an account the bars show the summary's counts.
    fillAccount();
}

// Rebuilds the rows and checks the placeholder again. The package count on the metric card is not
// touched, as it comes from the summary.
void DashboardView::setPackages(const QList<AdminPackage>& packages) {
    m_packages = packages;
    fillPackageRows();
    updatePlaceholder();
}

// Counts against a fresh reading of the clock. The placeholder is checked as well, because the
// first keys to arrive end it even while the load still runs.
void DashboardView::setKeys(const QList<LicenseKey>& keys) {
    m_keys = keys;
    m_activeKeys = DashboardRules::activeKeyCount(keys, ListClock::nowMSecs());
    m_activeKeysValue->setText(NumberDisplay::format(m_activeKeys));
    updatePlaceholder();
}

// The placeholder is not checked here, since its rule looks at loading, packages and keys and not
// at devices.
void DashboardView::setDevices(const QList<DeviceRecord>& devices) {
    m_newest = DashboardRules::newestActivations(devices);
    m_devicesEmpty = devices.isEmpty();
    fillActivations();
}

// Affects just the account card, so neither the rows nor the placeholder are refreshed.
void DashboardView::setUsers(const QList<AdminUser>& users) {
    m_users = users;
    fillAccount();
}

void DashboardView::setLoading(bool isLoading) {
    m_isLoading = isLoading;
    updatePlaceholder();
}

// Switches the account card between a fixed width and a flexible one when the overview block is
// resized. The block's width is already the new one when the event arrives.
bool DashboardView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == m_overviewLayout->parentWidget()) {
        // The same width that lets both cards stand side by side decides here. If the ideal row
        // width is 680, a block of 680 counts as a row and one of 679 as a column.
        const bool row =
            m_overviewLayout->parentWidget()->width() >= m_overviewLayout->rowIdealWidth();
        // QWIDGETSIZE_MAX is Qt's default maximum and so lifts the cap again when the card goes
        // under the other.
        m_accountCard->setMaximumWidth(row ? accountCardWidth : QWIDGETSIZE_MAX);
        // A card that may grow counts as expanding and would take half of the row's extra width.
        m_accountCard->setSizePolicy(row ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                                     QSizePolicy::Preferred);
    }
    // The resize is just observed here; the base class gets the event too and decides what is
    // returned.
    return WorkspacePage::eventFilter(watched, event);
}

// isVisible is also false while the page itself is not shown, so this tells what is on screen and
// not what the rule last asked for.
bool DashboardView::showsPlaceholder() const {
    return m_placeholder && m_placeholder->isVisible();
}

// Applies the rule from DashboardRules to the current state. It is called after changes to
// loading, packages and keys, the three inputs of that rule.
void DashboardView::updatePlaceholder() {
    const bool shows = DashboardRules::showsPlaceholder(m_isLoading, m_packages, m_keys);
    // Created the first time it is needed, so a page that opens with data does without one. After
    // that it is hidden and shown again rather than made anew.
    if (shows && !m_placeholder)
        m_placeholder = new DashboardPlaceholder(columnWidget());
    if (m_placeholder) {
        m_placeholder->setVisible(shows);
        // Raised on showing, as widgets added to the column while it was hidden would otherwise
        // lie above it.
        if (shows)
            m_placeholder->raise();
    }
}

bool DashboardView::metricsInOneRow() const {
    return m_metricLayout->isRow();
}

bool DashboardView::overviewInOneRow() const {
    return m_overviewLayout->isRow();
}

// Read back from the layout rather than from a separate list. The cast drops the dividers and the
// empty message, so without packages the result is an empty list.
QList<DashboardPackageRow*> DashboardView::packageRows() const {
    QList<DashboardPackageRow*> rows;
    for (int i = 0; i < m_packageRowsLayout->count(); ++i)
        if (auto* row =
                qobject_cast<DashboardPackageRow*>(m_packageRowsLayout->itemAt(i)->widget()))
            rows.append(row);
    return rows;
}

// Works like packageRows: the padded message shown without devices is not an activation row, so
// the result is then empty.
QList<DashboardActivationRow*> DashboardView::activationRows() const {
    QList<DashboardActivationRow*> rows;
    for (int i = 0; i < m_activationsLayout->count(); ++i)
        if (auto* row =
                qobject_cast<DashboardActivationRow*>(m_activationsLayout->itemAt(i)->widget()))
            rows.append(row);
    return rows;
}

// The text as last set by fillAccount, which is a dash when there is no user.
QString DashboardView::accountName() const {
    return m_accountName->text();
}

QString DashboardView::activeKeysText() const {
    return m_activeKeysValue->text();
}
