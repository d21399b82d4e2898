# Precompiled headers. Most of the time a Qt source takes to compile goes to parsing
# Qt's own headers (a file that only includes <QWidget>, <QPainter> and <QImage> costs
# as much as a whole control), and the tests parse GoogleTest's or QtTest's; each target
# parses them once instead of once per file. ZD7240_PCH=OFF builds without them, to
# check that every file includes what it uses. The headers come before a file's first
# line: a file that defines a macro for Qt's headers (QTEST_QPA_MOUSE_HANDLING) must be
# marked SKIP_PRECOMPILE_HEADERS.
option(ZD7240_PCH "Precompile Qt's, GoogleTest's and the standard library's headers" ON)

set(ZD7240_STD_PCH <algorithm> <functional> <memory> <string> <string_view> <vector>)
set(ZD7240_QT_PCH <QApplication> <QColor> <QFont> <QImage> <QPainter> <QPointer> <QString>
    <QWidget>)

# zd7240_precompile(TARGET QT|QTTEST|GTEST|STD) gives TARGET a precompiled header of that
# set; zd7240_precompile(TARGET REUSE OTHER) uses OTHER's, for a series of one-file
# programs built with the same flags (the test programs), which would otherwise each
# pay for their own.
function(zd7240_precompile target kind)
    if(NOT ZD7240_PCH)
        return()
    endif()
    if(kind STREQUAL "REUSE")
        target_precompile_headers(${target} REUSE_FROM ${ARGV2})
    elseif(kind STREQUAL "QT")
        target_precompile_headers(${target} PRIVATE ${ZD7240_STD_PCH} ${ZD7240_QT_PCH})
    elseif(kind STREQUAL "QTTEST")
        target_precompile_headers(${target} PRIVATE ${ZD7240_STD_PCH} ${ZD7240_QT_PCH}
            <QtTest>)
    elseif(kind STREQUAL "GTEST")
        target_precompile_headers(${target} PRIVATE ${ZD7240_STD_PCH} <gtest/gtest.h>)
    elseif(kind STREQUAL "STD")
        target_precompile_headers(${target} PRIVATE ${ZD7240_STD_PCH})
    else()
        message(FATAL_ERROR "zd7240_precompile: unknown set ${kind}")
    endif()
endfunction()
