#include "SidebarRow.h"

#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "DSSymbolView.h"
#include "DSText.h"
#include "PreferenceNotifier.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>

SidebarRow::SidebarRow(SidebarSection section, QWidget* parent)
    : QAbstractButton(parent)
    , m_section(section)
    , m_icon(new DSSymbolView(section.symbol(), 14, DS::textPrimary()))
    , m_title(new DSText(section.titleKey(), DSText::Lookup::localized, DSFont::system(13),
                         DS::textPrimary()))
    , m_count(new DSText(QString(), DSText::Lookup::verbatim,
                         DSFont::system(11, QFont::Normal, DSFont::Design::monospaced),
                         DS::textSub())) {
    setObjectName(QStringLiteral("sidebarRow_") + section.rawValue());
    // Checked means selected; the shell sets it, a click only reports the choice.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_icon->setBoxSize({19, 19});
    m_title->setElides(true);
    m_count->setVisible(false);
    for (QWidget* part : {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_title),
                          static_cast<QWidget*>(m_count)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(9);
    layout->addWidget(m_icon);
    layout->addWidget(m_title, 1);
    layout->addSpacing(4);
    layout->addWidget(m_count);
    PreferenceNotifier::watch(this, [this] {
        retranslate();
        update();
    });
    retranslate();
}

void SidebarRow::setSelected(bool selected) {
    setChecked(selected);
    m_title->setFont(DSFont::system(13, selected ? QFont::DemiBold : QFont::Normal));
    m_title->updateGeometry();
    update();
}

void SidebarRow::setCount(std::optional<int> count) {
    m_count->setVisible(count.has_value());
    m_count->setText(count ? QLocale().toString(*count) : QString());
}

QString SidebarRow::countText() const {
    return m_count->isHidden() ? QString() : m_count->shownText();
}

QString SidebarRow::shownTitle() const {
    return m_title->shownText();
}

void SidebarRow::retranslate() {
    setText(m_title->shownText());
    setAccessibleName(m_title->shownText());
}

QSize SidebarRow::sizeHint() const {
    return layout()->sizeHint();
}

QSize SidebarRow::minimumSizeHint() const {
    return layout()->minimumSize();
}

void SidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isChecked())
        painter.fillPath(DSPaint::continuousRoundedRect(QRectF(rect()), 6), DS::elevated().color());
    if (hasFocus()) {
        painter.setPen(QPen(DS::accent().color(0.6), 1.5));
        painter.drawPath(DSPaint::continuousRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5));
    }
}
