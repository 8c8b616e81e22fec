#pragma once

#include "AdminPackage.h"
#include "AdminUser.h"
#include "DashboardSummary.h"
#include "DeviceRecord.h"
#include "LicenseKey.h"
#include "SidebarSection.h"
#include "WorkspacePage.h"

#include <QList>

class DSFitLayout;
class DSText;
class DashboardActivationRow;
class DashboardCard;
class DashboardLinkButton;
class DashboardMetricCard;
class DashboardPackageRow;
class DashboardPlaceholder;
class QAbstractButton;
class QVBoxLayout;
class UserQuotaBar;

// The landing section: the service's four counts, the first packages, the signed-in account's
// use of its quotas with its active keys, and the newest activations. It keeps no state of its
// own: it draws what it is given, and every control only asks to show another section.
//
// What it derives (the active keys, the newest activations) is worked out when the keys or the
// devices change, not when it paints.
class DashboardView : public WorkspacePage {
    Q_OBJECT

public:
    // `users` is the list holding the signed-in account; only its first element is read.
    DashboardView(const DashboardSummary& summary, const QList<AdminPackage>& packages,
                  const QList<LicenseKey>& keys, const QList<DeviceRecord>& devices,
                  const QList<AdminUser>& users, bool isLoading, QWidget* parent = nullptr);

    void setSummary(const DashboardSummary& summary);
    void setPackages(const QList<AdminPackage>& packages);
    void setKeys(const QList<LicenseKey>& keys);
    void setDevices(const QList<DeviceRecord>& devices);
    void setUsers(const QList<AdminUser>& users);
    void setLoading(bool isLoading);

    qint64 activeKeys() const { return m_activeKeys; }
    bool showsPlaceholder() const;
    bool metricsInOneRow() const;
    bool overviewInOneRow() const;

    QList<DashboardMetricCard*> metricCards() const { return m_metricCards; }
    QList<DashboardPackageRow*> packageRows() const;
    QList<DashboardActivationRow*> activationRows() const;
    // The divider shown after each package row, in order (null where there is none).
    QList<QWidget*> packageDividers() const { return m_packageDividers; }
    UserQuotaBar* packageBar() const { return m_packageBar; }
    UserQuotaBar* keyBar() const { return m_keyBar; }
    QString accountName() const;
    QString activeKeysText() const;
    QAbstractButton* createPackageButton() const { return m_createPackage; }
    DashboardLinkButton* packagesViewAll() const { return m_packagesViewAll; }
    DashboardLinkButton* devicesViewAll() const { return m_devicesViewAll; }
    DashboardLinkButton* securityButton() const { return m_securityButton; }

    static constexpr int accountCardWidth = 280;
    QWidget* accountCard() const { return m_accountCard; }

Q_SIGNALS:
    // Emitted once per press of a control: the section it leads to.
    void navigate(SidebarSection section);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildMetrics();
    QWidget* buildOverview();
    QWidget* buildActivations();
    QWidget* cardHeader(QWidget* title, QWidget* trailing, int bottomPadding = 8);
    void fillPackageRows();
    void fillAccount();
    void fillActivations();
    void updatePlaceholder();
    void clearLayout(QVBoxLayout* layout);

    DashboardSummary m_summary;
    QList<AdminPackage> m_packages;
    QList<LicenseKey> m_keys;
    QList<DeviceRecord> m_newest;
    bool m_devicesEmpty = true;
    QList<AdminUser> m_users;
    bool m_isLoading = false;
    qint64 m_activeKeys = 0;

    QList<DashboardMetricCard*> m_metricCards;
    DSFitLayout* m_metricLayout = nullptr;
    DSFitLayout* m_overviewLayout = nullptr;
    QWidget* m_accountCard = nullptr;
    QVBoxLayout* m_packageRowsLayout = nullptr;
    QList<QWidget*> m_packageDividers;
    QAbstractButton* m_createPackage = nullptr;
    DashboardLinkButton* m_packagesViewAll = nullptr;
    DashboardLinkButton* m_devicesViewAll = nullptr;
    DashboardLinkButton* m_securityButton = nullptr;
    DSText* m_accountName = nullptr;
    UserQuotaBar* m_packageBar = nullptr;
    UserQuotaBar* m_keyBar = nullptr;
    DSText* m_activeKeysValue = nullptr;
    QVBoxLayout* m_activationsLayout = nullptr;
    DashboardPlaceholder* m_placeholder = nullptr;
};
