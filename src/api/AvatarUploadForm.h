#pragma once

#include <QByteArray>

// An avatar upload ready to go out. It is built where the picture is prepared, off the GUI
// thread, so that sending it only hands the finished body to the request.
struct AvatarUploadForm {
    // The picture the form carries, for the views that show the uploaded avatar.
    QByteArray picture;
    // "multipart/form-data; boundary=…", naming the body's own boundary.
    QByteArray contentType;
    QByteArray body;
};
