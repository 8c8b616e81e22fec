#pragma once

#include "AdaptiveColor.h"
#include "DSText.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>

#include <functional>

class DSActionButton;
class DSTextButton;
class QScrollArea;
class QVBoxLayout;

// The frame of a detail sheet: a window-modal dialog (open it with open(), never exec()) with a
// toolbar holding the close item "Đóng" and the title, and a scrolling column (spacing 20,
// padding 20) on DS.bg for the sheet's sections. It has a minimum size, not a fixed one, opens
// tall enough for all its sections (within the screen), and is deleted when closed, so every
// presentation builds a new sheet from a copy of its item.
//
// It also carries the sheet's busy flag (one Bool, not a count) and the delete confirmation.
class DetailSheet : public QDialog {
    Q_OBJECT

public:
    // `title` is looked up or shown as data, as `titleLookup` says.
    DetailSheet(const QString& title, DSText::Lookup titleLookup, const QSize& minimumSize,
                QWidget* parent = nullptr);

    void addSection(QWidget* section, int stretch = 0);
    QVBoxLayout* contentLayout() const { return m_content; }
    DSTextButton* closeButton() const { return m_close; }
    void setVisible(bool visible) override;

    // The header tile: a 64 × 64 rounded square (radius 18) of `fill` at `fillOpacity` with the
    // symbol in 26-point semibold `symbolColor`, centred in the width, 4 from the top. `badge`,
    // when given, sits on its bottom-trailing corner, 4 outside.
    static QWidget* headerTile(const QString& symbol, const AdaptiveColor& fill, qreal fillOpacity,
                               const AdaptiveColor& symbolColor, QWidget* badge = nullptr);

    // --- Busy flag ---
    bool isSaving() const { return m_saving; }
    void setSaving(bool saving);
    // The button shows the busy flag as its loading state.
    void showsBusyOn(DSActionButton* button);
    // Sets the busy flag, awaits the action, and resets the flag whatever the outcome (also when
    // the sheet was closed meanwhile; the action runs to its end).
    void runBusy(std::function<QCoro::Task<>()> action);

    // --- Delete confirmation ---
    // Opens the confirmation over the sheet: the looked-up `title`, the message "Hành động này
    // không thể hoàn tác.", a destructive "Xóa" that calls `onConfirm`, and "Hủy", which is the
    // default and the escape button, so Enter or Escape never deletes. "Hủy" holds the focus; it
    // shows its ring at once when the sheet was used from the keyboard.
    QMessageBox* confirmDelete(const QString& title, std::function<void()> onConfirm);
    QMessageBox* deleteConfirmation() const { return m_confirmation; }
    // The same confirmation over any other sheet (`parent`), for editors that are no detail sheet.
    static QMessageBox* openDeleteConfirmation(QWidget* parent, const QString& title,
                                               std::function<void()> onConfirm);

    // The size the sheet opens at: a little wider than its minimum, as tall as its sections
    // need, at most the height of the screen less `screenMargin`.
    QSize openingSize() const;
    static constexpr int screenMargin = 60;

Q_SIGNALS:
    void savingChanged(bool saving);

protected:
    void changeEvent(QEvent* event) override;
    // The first field, when the sheet has one, takes the focus when the sheet first shows.
    void showEvent(QShowEvent* event) override;

private:
    void refreshTitle();

    QString m_title;
    DSText::Lookup m_titleLookup;
    DSTextButton* m_close;
    QScrollArea* m_canvasScroll = nullptr;
    bool m_sized = false;
    DSText* m_titleText;
    QVBoxLayout* m_content;
    QWidget* m_canvas = nullptr;
    bool m_shown = false;
    bool m_saving = false;
    QPointer<QMessageBox> m_confirmation;
};
