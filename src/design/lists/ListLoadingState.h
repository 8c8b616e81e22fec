#pragma once

#include <QWidget>

class DSSpinner;
class DSText;

// What a list screen shows while its list is on its way: a spinner and a short "loading" line on
// a card like the empty state's, so that nobody takes a list still loading for an empty one.
// Assistive tools see a notification named by that line, announced each time it appears.
class ListLoadingState : public QWidget {
    Q_OBJECT

public:
    explicit ListLoadingState(QWidget* parent = nullptr);

    QString shownText() const;
    DSSpinner* spinner() const { return m_spinner; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refreshName();

    DSSpinner* m_spinner;
    DSText* m_text;
};
