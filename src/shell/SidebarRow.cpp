/*
 * Lays out icon, title and count as child widgets over a background the row paints itself.
 * Selection, count, width and refresh() each change what fits or what is shown, so each of them
 * ends by working out the tool tip again. The count is kept as a number beside its text, which
 * lets refresh() format it anew.
 */
#include "SidebarRow.h"

#include "DS.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "DSSymbolView.h"
#include "DSText.h"
#include "NumberDisplay.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr int padding = 10;
constexpr int iconWidth = 19;
constexpr int spacing = 9;
constexpr int minimumGap = 4;

QFont titleFont(bool selected) {
    return DSFont::system(13, selected ? QFont::DemiBold : QFont::Normal);
}
} // namespace

SidebarRow::SidebarRow(SidebarSection section, QWidget* parent)
    : DSChoiceButton(Kind::page, section.titleKey(), parent)
    , m_section(section)
    , m_icon(new DSSymbolView(section.symbol(), 14, DS::textPrimary()))
    , m_title(new DSText(section.titleKey(), DSText::Lookup::localized, DSFont::system(13),
                         DS::textPrimary()))
    , m_count(new DSText(QString(), DSText::Lookup::verbatim,
                         DSFont::system(11, QFont::Normal, DSFont::Design::monospaced),
                         DS::textSub())) {
    setObjectName(QStringLiteral("sidebarRow_") + section.rawValue());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_icon->setBoxSize({iconWidth, iconWidth});
    m_title->setElides(true);
    m_count->setVisible(false);
    // Clicks on the icon, title or count have to reach the row, which is the button.
    for (QWidget* part : {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_title),
                          static_cast<QWidget*>(m_count)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(spacing);
    layout->addWidget(m_icon);
    layout->addWidget(m_title, 1);
    layout->addSpacing(minimumGap);
    layout->addWidget(m_count);
    refreshToolTip();
}

void SidebarRow::setSelected(bool selected) {
    setChosen(selected);
    // Semibold text is wider, so selecting a row can cut a title that fitted before; the tool tip
    // is therefore decided after the font is set.
    m_title->setFont(titleFont(selected));
    m_title->updateGeometry();
    refreshToolTip();
    update();
}

void SidebarRow::setCount(std::optional<int> count) {
    m_countValue = count;
    m_count->setVisible(count.has_value());
    m_count->setText(count ? NumberDisplay::format(*count) : QString());
    refreshToolTip();
}

// Measures in semibold whatever the current state, so selecting the row needs no more room. A
// title 100 wide gives 20 + 19 + 9 + 100 + 1 + 4 = 153; a count 20 wide adds 9 + 20, making 182.
int SidebarRow::wholeWidth(const QString& title) const {
    int width = 2 * padding + iconWidth + spacing +
                QFontMetrics(titleFont(true)).horizontalAdvance(title) + 1 + minimumGap;
    // isHidden() reports the row's own choice to hide the count; isVisible() would also be false
    // while the window is not yet shown.
    if (!m_count->isHidden())
        width += spacing + m_count->sizeHint().width();
    return width;
}

bool SidebarRow::isTitleElided() const {
    return QFontMetrics(m_title->font()).horizontalAdvance(text()) > m_title->width();
}

void SidebarRow::refreshToolTip() {
    // A cut title reads whole in the tool tip, beside the keys that choose the row.
    setToolTip(isTitleElided() || !shortcutHint().isEmpty() ? withShortcutHint(text()) : QString());
}

void SidebarRow::resizeEvent(QResizeEvent* event) {
    DSChoiceButton::resizeEvent(event);
    refreshToolTip();
}

QString SidebarRow::countText() const {
    return m_count->isHidden() ? QString() : m_count->shownText();
}

QString SidebarRow::shownTitle() const {
    return text();
}

void SidebarRow::refresh() {
    DSChoiceButton::refresh();
    if (m_countValue)
        m_count->setText(NumberDisplay::format(*m_countValue));
    refreshToolTip();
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
    paintFocusRing(&painter, rect(), 6);
}
