/*
 * Keeps a source text and the shown text derived from it, and measures and paints only the latter.
 * Changes to the source, the case or the preferences go through refresh(), which looks the text up
 * again and tells the layout when the result differs. Wrapping and eliding change how the size is
 * reported as well as how the text is drawn.
 */
#include "DSText.h"

#include "AppLocalizer.h"
#include "PreferenceNotifier.h"

#include <QEvent>
#include <QPainter>

DSText::DSText(const QString& text, Lookup lookup, const QFont& font, const AdaptiveColor& color,
               QWidget* parent)
    : QWidget(parent)
    , m_text(text)
    , m_lookup(lookup)
    , m_color(color) {
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    refresh();
    PreferenceNotifier::watch(this, [this] { refresh(); });
}

void DSText::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    refresh();
}

void DSText::setColor(const AdaptiveColor& color) {
    m_color = color;
    update();
}

void DSText::setOpacity(qreal opacity) {
    m_opacity = opacity;
    update();
}

void DSText::setWraps(bool wraps) {
    m_wraps = wraps;
    QSizePolicy policy = sizePolicy();
    // A fixed vertical policy would cap the height at one line.
    policy.setVerticalPolicy(wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    // Layouts ask for heightForWidth() only when the policy says so.
    policy.setHeightForWidth(wraps);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void DSText::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void DSText::setUppercase(bool uppercase) {
    m_uppercase = uppercase;
    refresh();
}

void DSText::setElides(bool elides) {
    m_elides = elides;
    updateGeometry();
    update();
}

void DSText::refresh() {
    QString shown = m_lookup == Lookup::localized ? AppLocalizer::localized(m_text) : m_text;
    if (m_uppercase)
        shown = shown.toUpper();
    if (shown != m_shown) {
        m_shown = shown;
        setAccessibleName(m_shown);
        updateGeometry();
    }
    // Repainted even when the text is the same, since a preference change may have altered the
    // colour alone.
    update();
}

// Shared by measuring and painting, so that a wrapped text breaks the same way in both.
int DSText::flags() const {
    return int(m_alignment) | (m_wraps ? Qt::TextWordWrap : Qt::TextSingleLine);
}

QSize DSText::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_shown) + 1, fm.height()};
}

QSize DSText::minimumSizeHint() const {
    const QFontMetrics fm(font());
    // Eliding is tested first, so a text that both elides and wraps may shrink to the width of two
    // ellipses.
    if (m_elides)
        return {fm.horizontalAdvance(QStringLiteral("…")) * 2, fm.height()};
    if (m_wraps) {
        // The longest word decides how narrow a wrapped text can get.
        int widest = 0;
        // Only spaces separate words here, so a hyphenated word counts whole.
        for (const QString& word : m_shown.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
        return {widest + 1, fm.height()};
    }
    return sizeHint();
}

int DSText::heightForWidth(int width) const {
    if (!m_wraps)
        return sizeHint().height();
    const QFontMetrics fm(font());
    // The huge height leaves the measurement unbounded, and the width is kept at 1 or more for a
    // layout that asks with 0.
    return fm.boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), flags(), m_shown).height();
}

void DSText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_color.color(m_opacity));
    painter.setFont(font());
    QString shown = m_shown;
    // A wrapping text is not cut with an ellipsis, even when eliding is on.
    if (m_elides && !m_wraps)
        shown = QFontMetrics(font()).elidedText(shown, Qt::ElideRight, width());
    painter.drawText(rect(), flags(), shown);
}

void DSText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
