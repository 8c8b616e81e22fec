/*
 * Builds a caption from DSText's own lookup and painting, with wrapping on.
 */
#include "DSLabel.h"

#include "DS.h"
#include "DSFont.h"

DSLabel::DSLabel(const QString& text, QWidget* parent)
    : DSText(text, Lookup::localized, DSFont::system(11, QFont::Medium), DS::textSub(), parent) {
    setWraps(true);
}
