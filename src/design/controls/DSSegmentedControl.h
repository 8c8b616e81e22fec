#pragma once

#include "DSChoiceGroup.h"

#include <QList>

class QButtonGroup;
class QAbstractButton;

// A segmented picker: one exclusive button per value. A segment's caption is a fixed text
// looked up in the chosen language (again on a change of language); the value it stands for
// never changes with the language. selectionChanged() reports choices made by the user, by click
// or through the segment's accessible action. The segments are options (radio buttons) unless the
// picker switches pages (setKind(DSChoiceButton::Kind::page): tabs).
class DSSegmentedControl : public DSChoiceGroup {
    Q_OBJECT

public:
    explicit DSSegmentedControl(QWidget* parent = nullptr);

    void addSegment(const QString& value, const QString& caption);
    QString selection() const { return m_selection; }
    // A value that is no segment's leaves every segment unselected.
    void setSelection(const QString& value);
    QStringList values() const;
    QAbstractButton* segment(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void selectionChanged(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Segment {
        QString value;
        DSChoiceButton* button;
    };

    void refresh();
    void layoutSegments();

    QList<Segment> m_segments;
    QButtonGroup* m_group;
    QString m_selection;
};
