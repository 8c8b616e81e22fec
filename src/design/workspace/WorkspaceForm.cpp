/*
 * Builds the sheet's widgets once in the constructor; later calls change the title, add fields or
 * switch the error row. The first showing depends on an order: setVisible notes that the sheet has
 * not been shown, QDialog delivers showEvent, which focuses the first field, and setVisible then
 * clears the text selection. The hidden state of m_errorRow is the record of whether there is an
 * error.
 */
#include "WorkspaceForm.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSFont.h"
#include "DSSymbolView.h"
#include "DSText.h"
#include "DSTextButton.h"
#include "PreferenceNotifier.h"
#include "SheetChrome.h"
#include "SheetFocus.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

WorkspaceForm::WorkspaceForm(const QString& title, QWidget* parent)
    : QDialog(parent)
    , m_title(title) {
    setWindowModality(Qt::WindowModal);
    setFixedSize(sheetWidth, sheetHeight);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new SheetChrome::Toolbar;
    toolbar->setFixedHeight(SheetChrome::toolbarHeight);
    m_cancel =
        new DSTextButton(QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Hủy")), toolbar);
    m_titleText =
        new DSText(title, DSText::Lookup::localized, DSFont::style(DSFont::TextStyle::headline),
                   DS::textPrimary(), toolbar);
    m_titleText->setAlignment(Qt::AlignCenter);
    m_titleText->setElides(true);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(12, 0, 12, 0);
    toolbarLayout->addWidget(m_cancel);
    toolbarLayout->addWidget(m_titleText, 1);
    // Balances the cancel button so that the title stays centred.
    auto* balance = new QWidget;
    // The title gets the stretch between two equally wide neighbours. With a 60-wide cancel
    // button, 60 is also reserved on the right; the width is taken again when the language
    // changes, as the button's caption may then be longer or shorter.
    balance->setFixedWidth(m_cancel->sizeHint().width());
    toolbarLayout->addWidget(balance);
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, balance,
            [this, balance] { balance->setFixedWidth(m_cancel->sizeHint().width()); });
    outer->addWidget(toolbar);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column scrolls with the wheel and follows the focus; Tab skips the scroll area itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* canvas = new SheetChrome::Canvas;
    // Kept so that the search for the first field covers the scrolled content alone and cannot
    // reach the toolbar.
    m_canvas = canvas;
    auto* column = new QVBoxLayout(canvas);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    // Fields go into a layout of their own, nested in the column, so those added after
    // construction still land above the error row and the stretch.
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(20);
    column->addLayout(m_content);

    m_errorRow = new QWidget;
    auto* errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(6);
    errorLayout->addWidget(
        new DSSymbolView(QStringLiteral("exclamationmark.circle"), 11, DS::danger()), 0,
        Qt::AlignTop);
    m_errorText = new DSText(QString(), DSText::Lookup::verbatim,
                             DSFont::style(DSFont::TextStyle::subheadline), DS::danger());
    m_errorText->setWraps(true);
    errorLayout->addWidget(m_errorText, 1);
    m_errorRow->hide();
    column->addWidget(m_errorRow);
    // Takes the spare height, so a short form stays at the top instead of spreading out.
    column->addStretch(1);
    scroll->setWidget(canvas);
    outer->addWidget(scroll, 1);

    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    PreferenceNotifier::watch(this, [this] { refresh(); });
    refresh();
}

// Keeps the title as given, not its translation, so that refresh can look it up again after a
// language change.
void WorkspaceForm::setTitle(const QString& title) {
    m_title = title;
    m_titleText->setText(title);
    refresh();
}

void WorkspaceForm::refresh() {
    setWindowTitle(AppLocalizer::localized(m_title));
    update();
}

void WorkspaceForm::addWidget(QWidget* widget, int stretch) {
    m_content->addWidget(widget, stretch);
}

// Presence decides, not length: an empty string that is present still shows the row, while nullopt
// clears the text and hides it.
void WorkspaceForm::setErrorMessage(const std::optional<QString>& message) {
    m_errorText->setText(message.value_or(QString()));
    m_errorRow->setVisible(message.has_value());
}

QString WorkspaceForm::shownErrorMessage() const {
    // isHidden reports the row's own hide state, so the answer is right even before the sheet is
    // on screen, when isVisible would be false.
    return m_errorRow->isHidden() ? QString() : m_errorText->shownText();
}

bool WorkspaceForm::showsError() const {
    return !m_errorRow->isHidden();
}

void WorkspaceForm::setVisible(bool visible) {
    // Showing a dialog selects the text of its focused field; a sheet keeps it whole.
    const bool opening = visible && !m_shown;
    // Delivers showEvent, which sets m_shown; the flag therefore has to be read before this call.
    QDialog::setVisible(visible);
    if (opening)
        SheetFocus::keepFieldText(this);
}

void WorkspaceForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events come again when the sheet is reopened or restored; the focus then stays where
    // the user left it.
    if (m_shown)
        return;
    m_shown = true;
    SheetFocus::focusFirstField(m_canvas);
}

void WorkspaceForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), DS::bg().color());
}
