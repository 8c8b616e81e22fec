#pragma once

#include <QWidget>

class DSLabel;

// The header row of a list card: the leading and the trailing caption (DSLabel, looked up),
// padding 18 × 12, on DS.elevated at half opacity.
class ListHeaderRow : public QWidget {
    Q_OBJECT

public:
    ListHeaderRow(const QString& leading, const QString& trailing, QWidget* parent = nullptr);
    DSLabel* leadingLabel() const { return m_leading; }
    DSLabel* trailingLabel() const { return m_trailing; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DSLabel* m_leading;
    DSLabel* m_trailing;
};
