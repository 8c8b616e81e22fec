#pragma once

#include <QComboBox>

#include <optional>

class PackageChoiceModel;

// A picker of packages over a PackageChoiceModel. A refresh of the packages never changes the
// choice: the model is rebuilt with the picker's signals blocked and the item with the chosen id
// selected again (none when that package is gone). Only the user's choices are reported.
class PackagePicker : public QComboBox {
    Q_OBJECT

public:
    explicit PackagePicker(PackageChoiceModel* model, QWidget* parent = nullptr);

    PackageChoiceModel* choices() const { return m_choices; }
    // Selects the item tagged `id`; none when there is no such item.
    void selectId(std::optional<qint64> id);
    std::optional<qint64> selectedId() const;

Q_SIGNALS:
    void packageChosen(qint64 id);

private:
    PackageChoiceModel* m_choices;
};
