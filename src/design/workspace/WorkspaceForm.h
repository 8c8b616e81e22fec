#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class DSSymbolView;
class DSText;
class DSTextButton;
class QVBoxLayout;

// The frame of a creation sheet: a 520 × 560 window-modal dialog with the looked-up title and a
// "Hủy" button in its toolbar, the form's fields in a scrolling column (spacing 20, padding 24,
// on DS.bg) and, under them while there is one, the error message it is given (its screen feeds it
// the store's), exactly as given. Cancel closes the sheet and touches nothing else. Open it with
// open(), never exec(): a nested event loop would let the alert clear the store's message before
// the sheet shows it.
class WorkspaceForm : public QDialog {
    Q_OBJECT

public:
    explicit WorkspaceForm(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void addWidget(QWidget* widget, int stretch = 0);
    QVBoxLayout* contentLayout() const { return m_content; }
    DSTextButton* cancelButton() const { return m_cancel; }

    QString shownErrorMessage() const;
    bool showsError() const;
    void setVisible(bool visible) override;

    static constexpr int sheetWidth = 520;
    static constexpr int sheetHeight = 560;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The first field takes the focus when the sheet first shows.
    void showEvent(QShowEvent* event) override;

public Q_SLOTS:
    // Shown while a message is present, as plain text, never looked up; none hides the line.
    void setErrorMessage(const std::optional<QString>& message);

private:
    void refresh();

    QString m_title;
    QWidget* m_canvas = nullptr;
    bool m_shown = false;
    DSText* m_titleText;
    DSTextButton* m_cancel;
    QVBoxLayout* m_content;
    QWidget* m_errorRow;
    DSText* m_errorText;
};
