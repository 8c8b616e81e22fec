#pragma once

#include "AdminPackage.h"
#include "KeyFormData.h"

#include <QTimeZone>
#include <QWidget>

class DSActionButton;
class DSSegmentedControl;
class DSText;
class PackageChoiceModel;
class PackagePicker;
class QDateTimeEdit;
class QSpinBox;
class QStackedLayout;

// The fields of the key creation form over the shell's draft (KeyFormData): the package, the key
// type, the device limit (1…10) and, by type, the days (1…365) or the expiry as New York wall
// clock time; then the "Tạo Key" button. Without packages it shows only "Create a package before
// issuing keys.".
//
// When no package is chosen yet and there are packages, the draft takes the first one, the one
// the picker shows. A draft package that no longer exists is kept and the picker shows none.
class KeyCreateForm : public QWidget {
    Q_OBJECT

public:
    KeyCreateForm(KeyFormData* form, QWidget* parent = nullptr);

    void setPackages(const QList<AdminPackage>& packages);
    // Reads the steppers' and the date's typed text into the draft.
    void commitEdits();

    DSActionButton* createButton() const { return m_create; }
    PackagePicker* packagePicker() const { return m_picker; }
    DSSegmentedControl* typePicker() const { return m_type; }
    QSpinBox* maxDevicesField() const { return m_maxDevices; }
    QSpinBox* daysField() const { return m_days; }
    QDateTimeEdit* expiryField() const { return m_expiry; }
    bool showsFields() const;
    // The zone the expiry is edited in.
    QTimeZone expiryZone() const { return m_zone; }

private:
    void showType();
    void applyExpiry(const QDateTime& wallClock);

    KeyFormData* m_form;
    QTimeZone m_zone;
    PackageChoiceModel* m_choices;
    QStackedLayout* m_pages;
    QWidget* m_noPackages;
    QWidget* m_fields;
    PackagePicker* m_picker;
    DSSegmentedControl* m_type;
    QSpinBox* m_maxDevices;
    QWidget* m_daysRow;
    QSpinBox* m_days;
    QWidget* m_expiryRow;
    QDateTimeEdit* m_expiry;
    DSActionButton* m_create;
};
