#pragma once

#include <QList>

class QWidget;

// Captions beside controls in one column of a form ("Max Devices:", "Days:"): each gets the width
// of the widest, so the controls after them start at the same x. Kept so when the language
// changes the captions' widths.
namespace DSAlignedCaptions {

void align(const QList<QWidget*>& captions);

} // namespace DSAlignedCaptions
