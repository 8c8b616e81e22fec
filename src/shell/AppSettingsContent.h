#pragma once

#include "DSCard.h"

class QComboBox;

// The preferences card: interface language and appearance. A choice is written the moment the
// user makes it; there is nothing to save or undo.
class AppSettingsContent : public DSCard {
    Q_OBJECT

public:
    explicit AppSettingsContent(QWidget* parent = nullptr);

    QComboBox* languagePicker() const { return m_language; }
    QComboBox* appearancePicker() const { return m_appearance; }

private:
    void showStoredValues();
    void retranslate();

    QComboBox* m_language;
    QComboBox* m_appearance;
};
