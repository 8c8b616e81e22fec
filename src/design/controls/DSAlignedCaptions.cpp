/*
 * Measures a group of captions, gives them all the largest hinted width as their minimum, and does
 * so again after a language change.
 */
#include "DSAlignedCaptions.h"

#include "PreferenceNotifier.h"

#include <QPointer>
#include <QWidget>

namespace DSAlignedCaptions {

void align(const QList<QWidget*>& captions) {
    if (captions.isEmpty())
        return;
    QList<QPointer<QWidget>> held;
    // The connected lambda outlives this call, so it holds guarded pointers and skips captions
    // deleted since.
    for (QWidget* caption : captions)
        held.append(caption);
    const auto apply = [held] {
        int width = 0;
        for (const QPointer<QWidget>& caption : held) {
            if (caption) {
                // Hints of 60 and 84 make both captions at least 84 wide; if new texts hint 70 and
                // 52, both drop to 70.
                caption->setMinimumWidth(0);
                width = std::max(width, caption->sizeHint().width());
            }
        }
        for (const QPointer<QWidget>& caption : held)
            if (caption)
                caption->setMinimumWidth(width);
    };
    apply();
    // After the captions have looked their texts up again.
    QObject::connect(PreferenceNotifier::instance(), &PreferenceNotifier::languageChanged,
                     captions.first(), apply, Qt::QueuedConnection);
}

} // namespace DSAlignedCaptions
