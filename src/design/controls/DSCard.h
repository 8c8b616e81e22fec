#pragma once

#include "DSCardFrame.h"

class QVBoxLayout;

// A padded card: its children in a leading-aligned column with spacing 14, padding 16, and the
// card look. It is as wide as its content (horizontal size policy Maximum); give it an expanding
// policy to fill a row.
class DSCard : public DSCardFrame {
    Q_OBJECT

public:
    explicit DSCard(QWidget* parent = nullptr);

    void addWidget(QWidget* widget, int stretch = 0);
    QVBoxLayout* contentLayout() const { return m_layout; }

private:
    QVBoxLayout* m_layout;
};
