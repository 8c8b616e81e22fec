/*
 * Builds the sheet's toolbar and scrolling column, sizes it on first show, and runs its busy flag
 * and delete prompt. Callers add sections before opening, since the first showEvent() measures the
 * column and then focuses a field in it. Busy state flows from runBusy() through setSaving() and
 * savingChanged() to the buttons tied by showsBusyOn(). Asynchronous work and prompts can outlive
 * a closed sheet or be closed themselves, so both are held through QPointer.
 */
#include "DetailSheet.h"

#include "AppLocalizer.h"
#include "DS.h"
#include "DSActionButton.h"
#include "DSAlertBox.h"
#include "DSFont.h"
#include "DSIcon.h"
#include "DSPaint.h"
#include "DSTextButton.h"
#include "PreferenceNotifier.h"
#include "SheetChrome.h"
#include "SheetFocus.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The 64 × 64 tile with its symbol, and room for a badge outside its bottom-trailing corner.
class HeaderTile : public QWidget {
public:
    HeaderTile(const QString& symbol, const AdaptiveColor& fill, qreal opacity,
               const AdaptiveColor& symbolColor, QWidget* badge)
        : m_symbol(symbol)
        , m_fill(fill)
        , m_opacity(opacity)
        , m_symbolColor(symbolColor)
        , m_badge(badge) {
        // The tile becomes the badge's parent and so its owner. The badge gets its preferred size
        // once, here.
        if (badge) {
            badge->setParent(this);
            badge->resize(badge->sizeHint());
        }
        // 64 + 2 × 6 makes a 76-point square, so the badge can stick out without being clipped by
        // the widget's edge.
        setFixedSize(tile + overhang * 2, tile + overhang * 2);
        // Colours are resolved in paintEvent(), so a repaint is enough to follow the scheme.
        PreferenceNotifier::watch(this, [this] { update(); });
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (m_badge) {
            const QSize s = m_badge->size();
            // A 20-point badge lands at 6 + 64 - 20 + 4 = 54 and ends at 74: 4 past the tile's
            // edge at 70 and still inside the 76-point widget.
            m_badge->move(overhang + tile - s.width() + 4, overhang + tile - s.height() + 4);
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(overhang, overhang, tile, tile);
        painter.fillPath(DSPaint::continuousRoundedRect(box, 18), m_fill.color(m_opacity));
        DSIcon::paint(&painter, box, m_symbol, 26, m_symbolColor.color());
    }

private:
    static constexpr int tile = 64;
    static constexpr int overhang = 6;
    QString m_symbol;
    AdaptiveColor m_fill;
    qreal m_opacity;
    AdaptiveColor m_symbolColor;
    QWidget* m_badge;
};
} // namespace

DetailSheet::DetailSheet(const QString& title, DSText::Lookup titleLookup, const QSize& minimumSize,
                         QWidget* parent)
    : QDialog(parent)
    , m_title(title)
    , m_titleLookup(titleLookup) {
    setWindowModality(Qt::WindowModal);
    // The sheet deletes itself on closing, so a raw pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(minimumSize);
    // Provisional: the first showEvent() replaces this size with openingSize().
    resize(minimumSize.width() + 60, minimumSize.height() + 220);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* toolbar = new SheetChrome::Toolbar;
    toolbar->setFixedHeight(SheetChrome::toolbarHeight);
    m_close =
        new DSTextButton(QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Đóng")), toolbar);
    m_close->setObjectName(QStringLiteral("sheetClose"));
    m_titleText = new DSText(title, titleLookup, DSFont::style(DSFont::TextStyle::headline),
                             DS::textPrimary(), toolbar);
    m_titleText->setAlignment(Qt::AlignCenter);
    m_titleText->setElides(true);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(12, 0, 12, 0);
    toolbarLayout->addWidget(m_close);
    toolbarLayout->addWidget(m_titleText, 1);
    // An empty widget as wide as the close button sits opposite it, so the title is centred in the
    // toolbar and not just in the space left over.
    auto* balance = new QWidget;
    balance->setFixedWidth(m_close->sizeHint().width());
    toolbarLayout->addWidget(balance);
    // A translated close label can have another width, so the spacer is measured again; the window
    // title is refreshed on the same signal.
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, balance,
            [this, balance] {
                balance->setFixedWidth(m_close->sizeHint().width());
                refreshTitle();
            });
    outer->addWidget(toolbar);

    auto* scroll = new QScrollArea;
    m_canvasScroll = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column scrolls with the wheel and follows the focus; Tab skips the scroll area itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* canvas = new SheetChrome::Canvas;
    m_canvas = canvas;
    auto* column = new QVBoxLayout(canvas);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);
    // Sections go into this inner layout, so addSection() can append at any time and still stay
    // above the stretch that takes up spare height below.
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(20);
    column->addLayout(m_content);
    column->addStretch(1);
    scroll->setWidget(canvas);
    outer->addWidget(scroll, 1);

    connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    refreshTitle();
}

QSize DetailSheet::openingSize() const {
    // Tall enough for the whole column, so the actions at its end are in view; never taller
    // than the screen leaves room for (the column then scrolls).
    const QSize minimum = minimumSize();
    // With wrapping text the column's height depends on its width, so it is measured at the width
    // the sheet will open with.
    QWidget* canvas = m_canvasScroll->widget();
    const int width = minimum.width() + 60;
    const int contentHeight =
        canvas->hasHeightForWidth() ? canvas->heightForWidth(width) : canvas->sizeHint().height();
    int height = std::max(minimum.height(), SheetChrome::toolbarHeight + contentHeight);
    // Before its first show the sheet may not be on its final screen yet, so the parent's screen
    // is the one that counts.
    const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen();
    if (shown)
        height = std::min(height, shown->availableGeometry().height() - screenMargin);
    // The minimum wins last. With a minimum height of 400 and 800 available, a need of 900 opens
    // at 740 and a need of 300 at 400; with only 420 available the limit of 360 is raised to 400
    // again.
    return {width, std::max(height, minimum.height())};
}

void DetailSheet::refreshTitle() {
    setWindowTitle(m_titleLookup == DSText::Lookup::localized ? AppLocalizer::localized(m_title)
                                                              : m_title);
}

void DetailSheet::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

void DetailSheet::setVisible(bool visible) {
    // Showing a dialog selects the text of its focused field; a sheet keeps it whole.
    const bool opening = visible && !m_shown;
    // Showing runs showEvent(), which sets m_shown, so the test for the first opening has to be
    // made before this call.
    QDialog::setVisible(visible);
    if (opening)
        SheetFocus::keepFieldText(this);
}

void DetailSheet::showEvent(QShowEvent* event) {
    // Only the first show sizes the sheet; later ones, such as a return from being minimised, keep
    // the size the user gave it.
    if (!m_sized) {
        m_sized = true;
        resize(openingSize());
    }
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Searches the column only, so the toolbar's close button is not a candidate.
    SheetFocus::focusFirstField(m_canvas);
}

void DetailSheet::addSection(QWidget* section, int stretch) {
    m_content->addWidget(section, stretch);
}

// The returned row has no parent; it gets one when the caller adds it to a layout, for example
// through addSection(). The stretches on both sides centre the tile.
QWidget* DetailSheet::headerTile(const QString& symbol, const AdaptiveColor& fill,
                                 qreal fillOpacity, const AdaptiveColor& symbolColor,
                                 QWidget* badge) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addStretch(1);
    auto* tile = new HeaderTile(symbol, fill, fillOpacity, symbolColor, badge);
    tile->setObjectName(QStringLiteral("headerTile"));
    layout->addWidget(tile);
    layout->addStretch(1);
    return row;
}

void DetailSheet::setSaving(bool saving) {
    // Setting the same value again emits nothing, so savingChanged() marks real changes only.
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged(saving);
}

void DetailSheet::showsBusyOn(DSActionButton* button) {
    // The signal reports later changes only, so a button added while the sheet is busy needs the
    // current state now.
    button->setLoading(m_saving);
    connect(this, &DetailSheet::savingChanged, button, &DSActionButton::setLoading);
}

namespace {
// Both parameters are taken by value, so they live in the coroutine frame. A lambda coroutine
// reaches its captures through its closure, so the action has to stay alive until the awaited task
// ends.
QCoro::Task<> runBusyTask(QPointer<DetailSheet> sheet, std::function<QCoro::Task<>()> action) {
    if (sheet)
        sheet->setSaving(true);
    co_await action();
    // Tested again because the sheet may have been deleted while the action was suspended; the
    // QPointer is then null.
    if (sheet)
        sheet->setSaving(false);
}
} // namespace

void DetailSheet::runBusy(std::function<QCoro::Task<>()> action) {
    // Not tied to the sheet's lifetime: closing the sheet does not cancel the action.
    auto task = runBusyTask(QPointer<DetailSheet>(this), std::move(action));
    // QCoro tasks start at once, so the flag has been set by the time this line runs. The
    // application object serves as context because it outlasts the sheet.
    QCoro::connect(std::move(task), QCoreApplication::instance(), [] {});
}

QMessageBox* DetailSheet::confirmDelete(const QString& title, std::function<void()> onConfirm) {
    // One prompt at a time: an earlier one is closed first. The QPointer turns null by itself once
    // a prompt is deleted.
    if (m_confirmation)
        m_confirmation->close();
    m_confirmation = openDeleteConfirmation(this, title, std::move(onConfirm));
    return m_confirmation;
}

QMessageBox* DetailSheet::openDeleteConfirmation(QWidget* parent, const QString& title,
                                                 std::function<void()> onConfirm) {
    // Asked from the keyboard, the prompt shows where the focus is at once, as the sheet did.
    const bool fromKeyboard = parent && parent->window()->testAttribute(Qt::WA_KeyboardFocusChange);
    auto* box = new DSAlertBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("deleteConfirmation"));
    // The labels stay empty here, as write() below fills them in.
    QPushButton* remove = box->addStyledButton(QString(), QMessageBox::DestructiveRole,
                                               QStringLiteral("destructive"));
    remove->setObjectName(QStringLiteral("confirmDelete"));
    QPushButton* cancel = box->addStyledButton(QString(), QMessageBox::RejectRole, QString());
    cancel->setObjectName(QStringLiteral("cancelDelete"));
    // Written again on a change of language while the prompt is open.
    const QString message =
        QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Hành động này không thể hoàn tác."));
    const QString removeTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Xóa"));
    const QString cancelTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Hủy"));
    // Captured by value, since this runs again after the function has returned. The title is kept
    // as its lookup key, not as translated text, so each run can translate it afresh.
    const auto write = [=] {
        box->setTexts(AppLocalizer::localized(title), AppLocalizer::localized(message));
        remove->setText(AppLocalizer::localized(removeTitle));
        cancel->setText(AppLocalizer::localized(cancelTitle));
    };
    write();
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, box, write);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // An auto-default button becomes the default when it gains the focus; switching that off
    // leaves the cancel button as the default.
    remove->setAutoDefault(false);
    // onConfirm may be empty; the prompt then just closes.
    connect(box, &QMessageBox::buttonClicked, box, [remove, onConfirm](QAbstractButton* button) {
        if (button == remove && onConfirm)
            onConfirm();
    });
    // open() returns at once, so the answer arrives only through the connection above.
    box->open();
    cancel->setFocus(Qt::OtherFocusReason);
    // The prompt is a window of its own with its own attribute, so the keyboard state read from
    // the parent's window is carried over. A null parent counts as not from the keyboard.
    if (fromKeyboard)
        box->setAttribute(Qt::WA_KeyboardFocusChange);
    return box;
}
