#pragma once

#include "DSSegmentedControl.h"

// The status filter of the keys and devices lists: three segments standing for the values
// "Tất cả" (all), "Active" and "Locked", captioned with their looked-up texts, at most 280 wide.
class WorkspaceFilter : public DSSegmentedControl {
    Q_OBJECT

public:
    explicit WorkspaceFilter(const QString& selection = allValue(), QWidget* parent = nullptr);

    static QString allValue();
    static QString activeValue();
    static QString lockedValue();
};
