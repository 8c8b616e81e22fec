#pragma once

#include <QPointer>
#include <QString>
#include <optional>

class AppState;
class DSAlertBox;
class QMessageBox;
class QWidget;

// The one alert of a window through which every store action reports: shown while the store
// holds an error or a success text, the error winning; closing it in any way clears both texts,
// which closes the alert of every other window too. Service texts are shown as plain text.
class MessageAlert {
public:
    MessageAlert(AppState* appState, QWidget* window);
    ~MessageAlert();

    // Longer texts are cut to this many characters, the last of them "…": laying out a page of
    // text would freeze the window, and no message needs more.
    static constexpr qsizetype maxMessageLength = 400;

    // Looked up when shown: "Lỗi" for an error, else "Thành công".
    static QString title(const std::optional<QString>& errorMessage);
    // The error, else the success text, cut to maxMessageLength.
    static QString message(const std::optional<QString>& errorMessage,
                           const std::optional<QString>& successMessage);

    // The alert while it is shown, else null.
    QMessageBox* box() const;
    void update();
    // Builds the alert, hidden, ahead of its first message: building it costs more than a frame,
    // which a sign-in's alert would otherwise add to the stall of showing the lists.
    void prepare();

private:
    void dismiss();

    AppState* m_appState;
    QWidget* m_window;
    // Built once and shown again for every message.
    QPointer<DSAlertBox> m_box;
    bool m_shown = false;
};
