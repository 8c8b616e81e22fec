#include "SearchFold.h"

namespace SearchFold {

QString fold(const QString& text) {
    // Folding can decompose a few letters again, hence the second normalisation; both are
    // cheap no-ops for text that is already in that form.
    return text.normalized(QString::NormalizationForm_C)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C);
}

} // namespace SearchFold
