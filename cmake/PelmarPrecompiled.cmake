# Precompiled headers for the Qt, QCoro and standard headers nearly every file includes, one per
# group of targets. GCC uses a precompiled header only when the macros it reads are defined the
# same way, so a group is a set of targets with the same Qt modules (and, for tests, the same test
# folder, since QtTest reads the folder-dependent QT_TESTCASE_BUILDDIR).
# Off by default: with GCC 12 each file maps a header of 150-190 MB, and a clean build took 3,264
# CPU-seconds with them against 1,827 without (8 jobs, -O2 -g1). ccache also caches nothing of a
# file compiled with one.
set(_pelmar_pch_default OFF)
option(PELMAR_PCH "Precompile the common Qt, QCoro and standard headers" ${_pelmar_pch_default})

set(PELMAR_PCH_CORE
    <algorithm> <functional> <memory> <optional> <utility> <vector>
    <QByteArray> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue>
    <QList> <QObject> <QPointer> <QSettings> <QString> <QThreadPool> <QTimer> <QUrl> <QVariant>
    <QFuture> <QtConcurrent/QtConcurrentRun>
    <QNetworkAccessManager> <QNetworkReply> <QNetworkRequest>
    <QCoro/QCoroTask> <QCoro/QCoroFuture> <QCoro/QCoroSignal>)

set(PELMAR_PCH_WIDGETS ${PELMAR_PCH_CORE}
    <QAbstractButton> <QAbstractItemView> <QApplication> <QComboBox> <QDialog> <QEvent>
    <QHBoxLayout> <QImage> <QLabel> <QLineEdit> <QMessageBox> <QPainter> <QPushButton>
    <QScrollArea> <QScrollBar> <QStyledItemDelegate> <QToolButton> <QVBoxLayout> <QWidget>)

set(PELMAR_PCH_TEST <QTest> <QSignalSpy> <QTemporaryDir>)

# pelmar_precompile(<target> GROUP <name> HEADERS <headers...>)
# The first target of a group compiles the header; the others reuse it.
function(pelmar_precompile target)
    if(NOT PELMAR_PCH)
        return()
    endif()
    cmake_parse_arguments(ARG "" "GROUP" "HEADERS" ${ARGN})
    get_property(_owner GLOBAL PROPERTY "PELMAR_PCH_OWNER_${ARG_GROUP}")
    if(_owner)
        target_precompile_headers(${target} REUSE_FROM ${_owner})
    else()
        target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
        set_property(GLOBAL PROPERTY "PELMAR_PCH_OWNER_${ARG_GROUP}" ${target})
    endif()
endfunction()
