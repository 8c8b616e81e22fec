#include "FormToggle.h"

#include "AppLocalizer.h"
#include "DSFont.h"
#include "PreferenceNotifier.h"

FormToggle::FormToggle(const QString& label, QWidget* parent)
    : QCheckBox(parent)
    , m_label(label) {
    setFont(DSFont::system(13));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    const auto refresh = [this] { setText(AppLocalizer::localized(m_label)); };
    refresh();
    PreferenceNotifier::watch(this, refresh);
}
