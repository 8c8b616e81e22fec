#include "AppSettingsView.h"
#include "TextKey.h"

#include "AppLocalizer.h"
#include "AppSettingsContent.h"
#include "DS.h"
#include "DSFont.h"
#include "DSText.h"
#include "PreferenceNotifier.h"
#include "ShellPreferences.h"
#include "ShellStyle.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

AppSettingsView::AppSettingsView(QWidget* parent)
    : QDialog(parent)
    , m_content(new AppSettingsContent)
    , m_close(new QPushButton) {
    setObjectName(QStringLiteral("appSettingsView"));
    setFixedSize(500, 340);
    ShellStyle::setBackground(this, DS::bg());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Title bar of the sheet: its title and the one confirming button.
    auto* bar = new QWidget;
    ShellStyle::setBackground(bar, DS::surface());
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(20, 10, 14, 10);
    barLayout->addWidget(new DSText(textKey(QT_TRANSLATE_NOOP("AppLocalizer", "Settings")),
                                    DSText::Lookup::localized, DSFont::system(13, QFont::DemiBold),
                                    DS::textPrimary()),
                         1);
    m_close->setObjectName(QStringLiteral("settingsClose"));
    m_close->setDefault(true);
    m_close->setAutoDefault(true);
    barLayout->addWidget(m_close);
    layout->addWidget(bar);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    ShellStyle::setBackground(line, DS::border());
    layout->addWidget(line);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 24, 24, 24);
    body->addWidget(m_content);
    body->addStretch(1);
    layout->addLayout(body, 1);

    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, this,
            &AppSettingsView::retranslate);
    retranslate();
}

void AppSettingsView::retranslate() {
    const AppLanguage language = ShellPreferences::viewLanguage();
    setWindowTitle(AppLocalizer::localized("Settings", language));
    m_close->setText(AppLocalizer::localized("Đóng", language));
}
