#pragma once

#include <QDialog>

class AppSettingsContent;
class DSTextButton;

// The preferences sheet opened from the sign-in screen: the preferences card in the sheet chrome
// of the other sheets, with "Đóng" as its one (confirming) item.
class AppSettingsView : public QDialog {
    Q_OBJECT

public:
    explicit AppSettingsView(QWidget* parent = nullptr);

    AppSettingsContent* content() const { return m_content; }
    DSTextButton* closeButton() const { return m_close; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void retranslate();

    AppSettingsContent* m_content;
    DSTextButton* m_close;
};
