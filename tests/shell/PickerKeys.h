#pragma once

#include <QComboBox>
#include <QTest>

// Picks an item the way a person does, with the keyboard on the closed picker.
inline void chooseByKeyboard(QComboBox* picker, int index) {
    picker->setFocus();
    while (picker->currentIndex() < index)
        QTest::keyClick(picker, Qt::Key_Down);
    while (picker->currentIndex() > index)
        QTest::keyClick(picker, Qt::Key_Up);
}
