/*
 * Draws a text either as a coloured dot or as a small caption, and isStatusWord() makes that
 * choice for size, painting and tooltip alike. The static functions hold the whole look, and the
 * widget's own methods pass m_text to them, so a list delegate and a badge widget come out the
 * same. Texts are kept and compared as the untranslated key; translation happens only where a word
 * is shown or named.
 */
#include "DSBadge.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "PreferenceNotifier.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStringList>
#include <QToolTip>

namespace {
QFont captionFont() {
    return DSFont::system(11, QFont::Medium);
}
constexpr qreal dotSize = 7;
// The status words the badge draws as a dot, listed here for the text tables: callers hand them
// over as data (the keys' and devices' status), and the badge looks them up.
[[maybe_unused]] constexpr const char* statusWords[] = {
    QT_TRANSLATE_NOOP("AppLocalizer", "Active"), QT_TRANSLATE_NOOP("AppLocalizer", "Locked"),
    QT_TRANSLATE_NOOP("AppLocalizer", "Expired"), QT_TRANSLATE_NOOP("AppLocalizer", "Maintenance")};
constexpr qreal dotBox = 20;
} // namespace

DSBadge::DSBadge(const QString& text, const AdaptiveColor& color, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
    PreferenceNotifier::watch(this, [this] { refresh(); });
}

void DSBadge::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    refresh();
}

// Runs for a new text and on preference changes. The geometry update is needed because a
// translated caption may have another width, and a new text may switch between dot and caption.
void DSBadge::refresh() {
    setAccessibleName(AppLocalizer::localized(m_text));
    updateGeometry();
    update();
}

// The match is exact and case-sensitive, and it works on the key: a word that is already
// translated would be drawn as a caption.
bool DSBadge::isStatusWord(const QString& text) {
    // Listed for the text tables: the dot's tooltip and accessible name look them up.
    static const QStringList words{
        QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Active")),
        QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Locked")),
        QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Expired")),
        QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Maintenance")),
    };
    return words.contains(text);
}

AdaptiveColor DSBadge::dotColor(const QString& text) {
    // Locked and Expired must not look alike in a list: each takes the token of its meaning.
    if (text == u"Active")
        return DS::accentAlt();
    if (text == u"Locked")
        return DS::danger();
    if (text == u"Expired")
        return DS::warning();
    // Maintenance ends here, as does any text that is not a status word.
    return DS::textSub();
}

QSize DSBadge::sizeFor(const QString& text) {
    if (isStatusWord(text))
        return QSize(int(dotBox), int(dotBox));
    const QFontMetrics fm(captionFont());
    // The font must be the one paint() sets, or the caption would not fit the size given here.
    return {fm.horizontalAdvance(AppLocalizer::localized(text)) + 1, fm.height()};
}

void DSBadge::paint(QPainter* painter, const QRectF& rect, const QString& text,
                    Qt::Alignment alignment) {
    // The painter may be shared with a delegate that goes on drawing, so its pen, brush, font and
    // hints are put back at the end.
    painter->save();
    if (isStatusWord(text)) {
        const QColor fill = dotColor(text).color();
        // The box stays 20 wide whatever the rect: one 12 wide is overlapped by 4 on both sides
        // when centred.
        QRectF box(0, 0, std::max(dotBox, std::min(rect.width(), dotBox)), dotBox);
        box.moveCenter(rect.center());
        // Only the horizontal flags move the box; it stays centred vertically. Left-aligned in a
        // rect starting at 0, the box spans 0 to 20 and the dot 6.5 to 13.5.
        if (alignment & Qt::AlignLeft)
            box.moveLeft(rect.left());
        else if (alignment & Qt::AlignRight)
            box.moveRight(rect.right());
        QRectF dot(0, 0, dotSize, dotSize);
        dot.moveCenter(box.center());
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawEllipse(dot);
    } else {
        painter->setFont(captionFont());
        painter->setPen(DS::textSub().color());
        painter->drawText(rect, int(alignment) | Qt::TextSingleLine, AppLocalizer::localized(text));
    }
    painter->restore();
}

QString DSBadge::toolTipFor(const QString& text) {
    return isStatusWord(text) ? AppLocalizer::localized(text) : QString();
}

QSize DSBadge::sizeHint() const {
    return sizeFor(m_text);
}

void DSBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(&painter, rect(), m_text);
}

bool DSBadge::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString tip = toolTipFor(m_text);
        // A caption has no tip, so one still showing from elsewhere is taken down.
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        // Returning here bypasses QWidget's own handling, so a text set with setToolTip() is not
        // shown on a badge.
        return true;
    }
    return QWidget::event(event);
}
