#include "WorkspaceFilter.h"

#include "AppLocalizer.h"
#include "PreferenceNotifier.h"

namespace {

// A segment: the status it stands for, its value in the segmented control (never shown) and the
// text its caption is looked up with.
struct Choice {
    StatusFilter status;
    const char* value;
    const char* caption;
};

// In the order the segments show.
constexpr Choice choices[] = {
    {StatusFilter::all, "all", QT_TRANSLATE_NOOP("AppLocalizer", "Tất cả")},
    {StatusFilter::active, "active", QT_TRANSLATE_NOOP("AppLocalizer", "Active")},
    {StatusFilter::locked, "locked", QT_TRANSLATE_NOOP("AppLocalizer", "Locked")},
};

QString valueOf(StatusFilter status) {
    for (const Choice& choice : choices)
        if (choice.status == status)
            return QLatin1String(choice.value);
    return QString();
}

} // namespace

WorkspaceFilter::WorkspaceFilter(StatusFilter initial, QWidget* parent)
    : DSSegmentedControl(parent) {
    for (const Choice& choice : choices)
        addSegment(QLatin1String(choice.value), QString::fromUtf8(choice.caption));
    setStatus(initial);
    setMaximumWidth(280);
    auto name = [this] { setAccessibleName(AppLocalizer::localized("Status")); };
    name();
    connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged, this, name);
    connect(this, &DSSegmentedControl::selectionChanged, this,
            [this] { Q_EMIT statusChanged(status()); });
}

StatusFilter WorkspaceFilter::status() const {
    for (const Choice& choice : choices)
        if (selection() == QLatin1String(choice.value))
            return choice.status;
    return StatusFilter::active;
}

void WorkspaceFilter::setStatus(StatusFilter status) {
    setSelection(valueOf(status));
}
