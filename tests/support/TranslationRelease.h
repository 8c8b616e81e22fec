#pragma once

#include <QString>

// Compiles a .ts table into a .qm file with the lrelease of the Qt the build uses, as the build
// does for the console's own tables. Returns an empty text on success, else what went wrong: a
// missing or failing lrelease fails the test that needs it, never skips it.
QString releaseTranslations(const QString& tsPath, const QString& qmPath);
