// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// On the offscreen platform (no OpenGL, no Vulkan) the web engine looks for a GPU when it
// starts: since Qt 6.8 it tries an OpenGL context and then a Vulkan instance, and each
// attempt reports its failure. Those lines say only that the platform has no GPU, on every
// start; the web tests drop exactly them, and every other message still reaches stderr.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace webtest {

inline bool isOffscreenGpuProbeLine(const QString& message)
{
    static const char* const lines[] = {
        "QRhiGles2: Failed to create temporary context",
        "QRhiGles2: Failed to create context",
        "This plugin does not support createPlatformVulkanInstance",
        "QVulkanInstance: Failed to initialize Vulkan",
        "Unable to detect GPU vendor.",
    };
    return std::any_of(std::begin(lines), std::end(lines),
                       [&](const char* line) { return message == QLatin1String(line); });
}

inline QtMessageHandler& handlerBeforeQuiet()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Drops the GPU probe's warnings when the platform is offscreen; nothing anywhere else.
inline void quietOffscreenGpuProbe()
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    handlerBeforeQuiet() = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtWarningMsg && isOffscreenGpuProbeLine(message))
                return;
            if (QtMessageHandler previous = handlerBeforeQuiet())
                previous(type, context, message);
            else
                std::fprintf(stderr, "%s\n",
                             qUtf8Printable(qFormatLogMessage(type, context, message)));
        });
}

}  // namespace webtest
