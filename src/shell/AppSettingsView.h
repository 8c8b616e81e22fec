#pragma once

#include <QDialog>

class AppSettingsContent;
class QPushButton;

// The preferences sheet opened from the sign-in screen: the preferences card and a close button.
class AppSettingsView : public QDialog {
    Q_OBJECT

public:
    explicit AppSettingsView(QWidget* parent = nullptr);

    AppSettingsContent* content() const { return m_content; }

private:
    void retranslate();

    AppSettingsContent* m_content;
    QPushButton* m_close;
};
