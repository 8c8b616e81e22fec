#pragma once

#include <QWidget>
#include <functional>

class DSAccentButton;
class DSFitLayout;
class DSText;

// The heading of a page: the looked-up title (23-point semibold) over the looked-up subtitle,
// and a primary action button with a "plus" symbol when both an action title and an action are
// set. Title block and button share a row while it fits; otherwise the button goes under the
// title block at the leading edge, 16 lower.
class WorkspaceHeading : public QWidget {
    Q_OBJECT

public:
    WorkspaceHeading(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // The button shows only when `actionTitle` is not empty and `action` is set.
    void setAction(const QString& actionTitle, std::function<void()> action);

    bool showsAction() const;
    bool isRow() const;
    // The width from which title block and button share one row.
    int rowIdealWidth() const;
    DSAccentButton* actionButton() const { return m_button; }

private:
    void updateButton();

    DSText* m_title;
    DSText* m_subtitle;
    DSAccentButton* m_button;
    DSFitLayout* m_layout;
    QString m_actionTitle;
    std::function<void()> m_action;
};
