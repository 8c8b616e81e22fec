#pragma once

#include <QComboBox>

#include <optional>

class PackageChoiceModel;

// A picker of packages over a PackageChoiceModel. A refresh of the packages never changes the
// choice: the model is rebuilt with the picker's signals blocked and the item with the chosen id
// selected again (none when that package is gone). Only the user's choices are reported.
//
// With thousands of packages it is searched, not scrolled: the field takes typing, and a list of
// the packages whose name contains the text (ignoring letter case) offers them to choose from.
// Both lists show at most `visibleRows` rows.
class PackagePicker : public QComboBox {
    Q_OBJECT

public:
    explicit PackagePicker(PackageChoiceModel* model, QWidget* parent = nullptr);

    PackageChoiceModel* choices() const { return m_choices; }
    // Selects the item tagged `id`; none when there is no such item.
    void selectId(std::optional<qint64> id);
    std::optional<qint64> selectedId() const;

    static constexpr int visibleRows = 12;

Q_SIGNALS:
    void packageChosen(qint64 id);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Shows the chosen package's name in the field (empty when none is chosen).
    void restoreText();

    PackageChoiceModel* m_choices;
};
