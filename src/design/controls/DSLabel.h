#pragma once

#include "DSText.h"

// A small caption: the looked-up text in 11-point medium, DS.textSub.
class DSLabel : public DSText {
    Q_OBJECT

public:
    explicit DSLabel(const QString& text, QWidget* parent = nullptr);
};
