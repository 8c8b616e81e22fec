#pragma once

#include "DSSegmentedControl.h"
#include "StatusFilter.h"

// The status filter of the keys and devices lists: three segments, all, active and locked in
// that order, captioned "Tất cả", "Active" and "Locked" looked up in the chosen language, at most
// 280 wide. The choice is a StatusFilter and keeps through a change of language.
class WorkspaceFilter : public DSSegmentedControl {
    Q_OBJECT

public:
    explicit WorkspaceFilter(StatusFilter initial = StatusFilter::all, QWidget* parent = nullptr);

    // The chosen status. With no segment chosen it reads as active, as every status but all
    // and locked does.
    StatusFilter status() const;
    void setStatus(StatusFilter status);

Q_SIGNALS:
    // A choice made by the user (sent along with selectionChanged()).
    void statusChanged(StatusFilter status);
};
