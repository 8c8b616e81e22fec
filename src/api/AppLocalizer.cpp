#include "AppLocalizer.h"

#include "NumberDisplay.h"

#include <QFile>
#include <QHash>
#include <QTranslator>
#include <algorithm>
#include <limits>
#include <memory>

namespace {

QString& resourceRoot() {
    static QString root = QStringLiteral(":/i18n");
    return root;
}

// One translator per concrete language, loaded on first use. An absent table is remembered as
// nullptr so that the fallback does not retry the file system on every lookup.
QHash<QString, std::shared_ptr<QTranslator>>& translators() {
    static QHash<QString, std::shared_ptr<QTranslator>> cache;
    return cache;
}

} // namespace

namespace AppLocalizer {

const QTranslator* localizedBundle(AppLanguage language) {
    if (language == AppLanguage::system)
        language = AppLanguage::systemResolved();
    const QString name = language.rawValue();
    auto& cache = translators();
    auto it = cache.find(name);
    if (it == cache.end()) {
        auto translator = std::make_shared<QTranslator>();
        const QString file =
            resourceRoot() + QStringLiteral("/pelmar_") + name + QStringLiteral(".qm");
        if (!QFile::exists(file) || !translator->load(file))
            translator.reset();
        it = cache.insert(name, translator);
    }
    return it->get();
}

QString localized(const QString& text, AppLanguage language) {
    const QTranslator* bundle = localizedBundle(language);
    if (!bundle)
        return text;
    const QString translated = bundle->translate(context, text.toUtf8().constData());
    return translated.isEmpty() ? text : translated;
}

QString localized(const char* text, AppLanguage language) {
    return localized(QString::fromUtf8(text), language);
}

QString localizedCount(const char* text, qint64 count, AppLanguage language) {
    // The form is chosen by the size of the count; the table takes an int.
    const quint64 size = count < 0 ? 0 - quint64(count) : quint64(count);
    const int formCount = int(std::min<quint64>(size, std::numeric_limits<int>::max()));
    QString form;
    if (const QTranslator* bundle = localizedBundle(language))
        form = bundle->translate(context, text, nullptr, formCount);
    if (form.isEmpty())
        form = QString::fromUtf8(text);
    return form.replace(QLatin1String("%n"), NumberDisplay::format(count, language));
}

void setResourceRootForTesting(const QString& path) {
    resourceRoot() = path.isEmpty() ? QStringLiteral(":/i18n") : path;
    translators().clear();
}

} // namespace AppLocalizer
