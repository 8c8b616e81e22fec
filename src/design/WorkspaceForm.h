#pragma once

#include <QDialog>
#include <QPointer>
#include <optional>

class AppState;
class DSSymbolView;
class DSText;
class DSTextButton;
class QVBoxLayout;

// The frame of a creation sheet: a 520 × 560 window-modal dialog with the looked-up title and a
// "Hủy" button in its toolbar, the form's fields in a scrolling column (spacing 20, padding 24,
// on DS.bg) and, under them while the store has one, the store's error message exactly as the
// store holds it. Cancel closes the sheet and touches nothing else. Open it with open(), never
// exec(): a nested event loop would let the alert clear the store's message before the sheet
// reads it.
class WorkspaceForm : public QDialog {
    Q_OBJECT

public:
    // The error line follows `appState`'s errorMessage for as long as both live.
    WorkspaceForm(const QString& title, AppState* appState, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void addWidget(QWidget* widget, int stretch = 0);
    QVBoxLayout* contentLayout() const { return m_content; }
    DSTextButton* cancelButton() const { return m_cancel; }

    AppState* appState() const;
    QString shownErrorMessage() const;
    bool showsError() const;
    void setVisible(bool visible) override;

    static constexpr int sheetWidth = 520;
    static constexpr int sheetHeight = 560;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The first field takes the focus when the sheet first shows.
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    // Shown while a message is present, as plain text, never looked up.
    void showError(const std::optional<QString>& message);

    QString m_title;
    QPointer<AppState> m_appState;
    QWidget* m_canvas = nullptr;
    bool m_shown = false;
    DSText* m_titleText;
    DSTextButton* m_cancel;
    QVBoxLayout* m_content;
    QWidget* m_errorRow;
    DSText* m_errorText;
};
