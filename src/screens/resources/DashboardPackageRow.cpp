/*
 * Paints a package as one clickable row: icon, name over counts, and a badge at the right edge.
 * The badge word is derived from the package's maintenance flag and gives the badge its width,
 * which in turn limits the text column. Painting, skeleton and tooltip share these rectangles, so
 * they agree on where things are. The package is a copy set at construction; to show other data, a
 * new row is made.
 */
#include "DashboardPackageRow.h"

#include "DS.h"
#include "DSBadge.h"
#include "DSFont.h"
#include "DSPaint.h"
#include "ResourceCounts.h"
#include "WorkspaceIcon.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {
constexpr int packageRowVerticalPadding = 7;
constexpr int packageRowSpacing = 12;
constexpr int packageRowLineSpacing = 5;

QFont packageRowNameFont() {
    return DSFont::system(14, QFont::DemiBold);
}
QFont countsFont() {
    return DSFont::system(10);
}
} // namespace

// The button's own text stays empty because the name is painted from the package. Without the
// accessible name set below, assistive tools would have no text to announce for this button.
DashboardPackageRow::DashboardPackageRow(const AdminPackage& package, QWidget* parent)
    : DSButton(QString(), parent)
    , m_package(package) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setFocusCue(FocusCue::always);
    setFocusRing(FocusRing::faint);
    // The package's own name, never looked up.
    setAccessibleName(m_package.name);
}

QString DashboardPackageRow::countsText() const {
    return ResourceCounts::keysAndDevices(m_package);
}

// The same word goes to DSBadge for the size, the painting and the tooltip, so a change here
// reaches the three of them.
QString DashboardPackageRow::badgeText() const {
    return m_package.maintenanceEnabled ? QStringLiteral("Maintenance") : QStringLiteral("Active");
}

// The taller of text block and icon sets the height: a text block of 38 beside an icon of 32 gives
// 38 + 2 * 7 = 52.
QSize DashboardPackageRow::sizeHint() const {
    const int text = QFontMetrics(packageRowNameFont()).height() + packageRowLineSpacing +
                     QFontMetrics(countsFont()).height();
    // Long names are cut short rather than widening the card.
    return {300, std::max(text, WorkspaceIcon::side) + 2 * packageRowVerticalPadding};
}

QSize DashboardPackageRow::minimumSizeHint() const {
    return {120, sizeHint().height()};
}

QRectF DashboardPackageRow::badgeRect() const {
    const QSize badge = DSBadge::sizeFor(badgeText());
    // Flush with the right edge and centred in the height.
    return QRectF(width() - badge.width(), (height() - badge.height()) / 2.0, badge.width(),
                  badge.height());
}

QRectF DashboardPackageRow::textColumn() const {
    const qreal left = WorkspaceIcon::side + packageRowSpacing;
    // Ends 8 before the badge. With a width of 300, a badge of 80 and an icon side of 32, left is
    // 44 and the column is 220 - 8 - 44 = 168 wide.
    return QRectF(left, packageRowVerticalPadding, badgeRect().left() - 8 - left,
                  height() - 2 * packageRowVerticalPadding);
}

void DashboardPackageRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (isDown())
        DSPaint::roundedBox(&painter, rect(), 6, DS::elevated().color(0.6), Qt::transparent);
    // Drawn after the pressed tint, which would otherwise lie over the ring.
    paintFocusRing(&painter, rect(), 6);
    WorkspaceIcon::paint(&painter, QRectF(0, 0, WorkspaceIcon::side, height()),
                         QStringLiteral("shippingbox"));
    const QRectF column = textColumn();
    const QFontMetrics name(packageRowNameFont());
    const QFontMetrics counts(countsFont());
    // Treats both lines and their gap as one block and centres it. paintSkeleton has the same sum
    // and must follow a change made here.
    const qreal top =
        column.center().y() - (name.height() + packageRowLineSpacing + counts.height()) / 2.0;
    painter.setFont(packageRowNameFont());
    painter.setPen(DS::textPrimary().color());
    painter.drawText(QRectF(column.left(), top, column.width(), name.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     name.elidedText(m_package.name, Qt::ElideRight, int(column.width())));
    painter.setFont(countsFont());
    painter.setPen(DS::textSub().color());
    painter.drawText(QRectF(column.left(), top + name.height() + packageRowLineSpacing,
                            column.width(), counts.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     counts.elidedText(countsText(), Qt::ElideRight, int(column.width())));
    DSBadge::paint(&painter, badgeRect(), badgeText());
}

void DashboardPackageRow::paintSkeleton(QPainter* painter) const {
    // The icon's block is a square of 20 in the middle of the icon column, not the full column.
    QRectF icon(0, 0, 20, 20);
    icon.moveCenter(QPointF(WorkspaceIcon::side / 2.0, height() / 2.0));
    block(painter, icon);
    const QRectF column = textColumn();
    const QFontMetrics name(packageRowNameFont());
    const QFontMetrics counts(countsFont());
    const qreal top =
        column.center().y() - (name.height() + packageRowLineSpacing + counts.height()) / 2.0;
    textBlock(painter, QRectF(column.left(), top, column.width(), name.height()),
              packageRowNameFont(), m_package.name);
    textBlock(painter,
              QRectF(column.left(), top + name.height() + packageRowLineSpacing, column.width(),
                     counts.height()),
              countsFont(), countsText());
    // The badge is stood in for by a dot of 8 at its centre, whatever the width of its word.
    QRectF dot(0, 0, 8, 8);
    dot.moveCenter(badgeRect().center());
    block(painter, dot);
}

bool DashboardPackageRow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = DSBadge::toolTipFor(badgeText());
        // An empty tip counts as no tip: it hides a tooltip that may still be open, as does a
        // position outside the badge.
        if (!tip.isEmpty() && badgeRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), tip, this);
        else
            QToolTip::hideText();
        return true;
    }
    // Other events must reach DSButton, or presses, keys and focus would stop working for the row.
    return DSButton::event(event);
}
