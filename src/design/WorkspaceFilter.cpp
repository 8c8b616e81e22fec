/*
 * Offers three fixed status values as segments. Each string serves as both stored value and lookup
 * key, so the selection stays the same when the language changes. The segments are added before
 * the selection is set, so that it has a segment to match.
 */
#include "WorkspaceFilter.h"

#include "AppLocalizer.h"
#include "PreferenceNotifier.h"

WorkspaceFilter::WorkspaceFilter(const QString& selection, QWidget* parent)
    : DSSegmentedControl(parent) {
    for (const QString& value : {allValue(), activeValue(), lockedValue()})
        addSegment(value, value);
    setSelection(selection);
    setMaximumWidth(280);
    auto name = [this] { setAccessibleName(AppLocalizer::localized("Status")); };
    name();
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, this, name);
}

QString WorkspaceFilter::allValue() {
    // The macro only marks the text for translation and yields it unchanged.
    return QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Tất cả"));
}

QString WorkspaceFilter::activeValue() {
    return QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Active"));
}

QString WorkspaceFilter::lockedValue() {
    return QString::fromUtf8(QT_TRANSLATE_NOOP("AppLocalizer", "Locked"));
}
