#pragma once

#include <QWidget>

class DSIconButton;
class QLineEdit;

// The search field of a list screen: a magnifying glass, a plain text field with the looked-up
// placeholder and, while the text is not empty, a clear button. Every edit is reported through
// textChanged(). While the text field holds the keyboard focus the card draws the focus ring
// around its outline.
class WorkspaceSearch : public QWidget {
    Q_OBJECT

public:
    explicit WorkspaceSearch(const QString& placeholder, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }
    DSIconButton* clearButton() const { return m_clear; }
    // Whether the card shows the keyboard focus ring now.
    bool showsFocusRing() const;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QString m_placeholder;
    QLineEdit* m_edit;
    DSIconButton* m_clear;
};
