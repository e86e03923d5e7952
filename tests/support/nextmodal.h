#pragma once
// Acting on a modal window from a test: the window runs its own event loop, so the test acts on it from a
// timer as soon as it is up. Should it never come, whatever modal window is up after a few seconds is closed,
// so the test fails instead of hanging.

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

template <class T>
void OnNextModal(std::function<void(T*)> act)
{
    auto* Poll = new QTimer(qApp);
    auto Started = std::make_shared<QElapsedTimer>();
    Started->start();
    QObject::connect(Poll, &QTimer::timeout, [Poll, Started, act] {
        if (auto* Window = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            Poll->stop();
            Poll->deleteLater();
            act(Window);
        } else if (Started->elapsed() > 5000) {
            Poll->stop();
            Poll->deleteLater();
            ADD_FAILURE() << "the expected modal window never opened";
            if (auto* Other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) Other->reject();
        }
    });
    Poll->start(5);
}
