/*
 * Turns a QTextEdit into a read-only text block whose height follows its content. A new value or a
 * resize leads to fitHeight(), which wraps the document to the viewport, counts the lines and
 * fixes the widget's height; the size hints then report that height. Colours live in the palette
 * and are set again when the preferences change.
 */
#include "DSSelectableText.h"

#include "PreferenceNotifier.h"
#include "SecretClipboard.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>

DSSelectableText::DSSelectableText(const QFont& font, const AdaptiveColor& color, int maximumLines,
                                   QWidget* parent)
    : QTextEdit(parent)
    , m_color(color)
    , m_maximumLines(maximumLines) {
    setFont(font);
    document()->setDefaultFont(font);
    // Without a margin the height is just the lines plus the small allowance in fitHeight().
    document()->setDocumentMargin(0);
    document()->setUndoRedoEnabled(false);
    setReadOnly(true);
    setAcceptRichText(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    applyColor();
    PreferenceNotifier::watch(this, [this] { applyColor(); });
    fitHeight();
}

void DSSelectableText::applyColor() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, m_color.color());
    palette.setBrush(QPalette::Base, Qt::transparent);
    setPalette(palette);
}

void DSSelectableText::setValue(const QString& value) {
    setPlainText(value);
    fitHeight();
}

int DSSelectableText::shownLines() const {
    int lines = 0;
    // Sums the wrapped lines of all paragraphs. A paragraph that is empty or not yet laid out
    // counts as one line.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() ? std::max(1, block.layout()->lineCount()) : 1;
    return std::min(lines, m_maximumLines);
}

void DSSelectableText::fitHeight() {
    // The wrap width must be set before shownLines() runs, or it would count lines wrapped for the
    // old width.
    document()->setTextWidth(viewport()->width());
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    // With a line spacing of 16 and a maximum of 3, five lines give 3 * 16 + 2 = 50.
    setFixedHeight(std::max(1, shownLines()) * lineHeight + 2);
}

QSize DSSelectableText::sizeHint() const {
    return {QFontMetrics(font()).horizontalAdvance(toPlainText()) + 4, height()};
}

QSize DSSelectableText::minimumSizeHint() const {
    return {40, height()};
}

QMimeData* DSSelectableText::createMimeDataFromSelection() const {
    QMimeData* mime = QTextEdit::createMimeDataFromSelection();
    if (mime)
        mime->setData(QLatin1String(SecretClipboard::passwordManagerHint),
                      QByteArrayLiteral("secret"));
    return mime;
}

void DSSelectableText::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    // placeholder
    fitHeight();
}
