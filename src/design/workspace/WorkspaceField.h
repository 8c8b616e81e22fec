#pragma once

#include <QWidget>

class DSLabel;

// A captioned form field: the looked-up caption (DSLabel) over the control, spacing 7.
class WorkspaceField : public QWidget {
    Q_OBJECT

public:
    WorkspaceField(const QString& title, QWidget* content, QWidget* parent = nullptr);

    DSLabel* caption() const { return m_caption; }
    QWidget* content() const { return m_content; }

private:
    DSLabel* m_caption;
    QWidget* m_content;
};
