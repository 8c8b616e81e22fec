#pragma once

#include <QWidget>

class DSText;
class WorkspaceIcon;

// The empty state of a list: a symbol, the looked-up title (headline) and the looked-up message
// (subheadline, centred) on a card that fills the width.
class WorkspaceEmpty : public QWidget {
    Q_OBJECT

public:
    WorkspaceEmpty(const QString& title, const QString& message, const QString& symbol,
                   QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setMessage(const QString& message);
    void setSymbol(const QString& symbol);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WorkspaceIcon* m_icon;
    DSText* m_title;
    DSText* m_message;
};
