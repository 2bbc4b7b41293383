// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a real event loop until a condition holds, as the program does: the browser
// engine's messages are handled as they come (QTest::qWaitFor sleeps between rounds,
// which slows every page load down to seconds).

#include <QEventLoop>
#include <QTimer>

#include <functional>

inline bool RunEventLoopUntil(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    poll.start(5);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}
