#pragma once

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QComboBox>
#include <QSet>
#include <QWidget>

// Puts a QAbstractItemModelTester on each list model that `screen` shows (its lists and package
// pickers), so that every reset and row change a test drives is checked as it happens. A tester
// lives as long as its model.
inline void checkListModels(QWidget* screen) {
    QSet<QAbstractItemModel*> models;
    const auto ours = [](QAbstractItemModel* model) {
        return model &&
               (model->inherits("ResourceListModel") || model->inherits("PackageChoiceModel"));
    };
    for (QAbstractItemView* view : screen->findChildren<QAbstractItemView*>())
        if (ours(view->model()))
            models.insert(view->model());
    for (QComboBox* combo : screen->findChildren<QComboBox*>())
        if (ours(combo->model()))
            models.insert(combo->model());
    for (QAbstractItemModel* model : std::as_const(models))
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     model);
}
