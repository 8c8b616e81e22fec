#include "NumberDisplay.h"

namespace NumberDisplay {

QLocale locale(AppLanguage language) {
    if (language == AppLanguage::system)
        language = AppLanguage::systemResolved();
    // Built once each: rows write their counts on every paint.
    static const QLocale vietnamese(QLocale::Vietnamese, QLocale::Vietnam);
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return language == AppLanguage::vi ? vietnamese : english;
}

QString format(qint64 value, AppLanguage language) {
    return locale(language).toString(value);
}

} // namespace NumberDisplay
