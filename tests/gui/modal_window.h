// Driving a modal window from a test: the window's own event loop runs the
// test's action on it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace zz::test {

// Runs act on the next modal window as soon as it is up, and closes the
// window afterwards if act left it open. Fails the test when no modal window
// comes up within five seconds.
inline void On_Next_Modal(std::function<void(QWidget&)> act) {
  auto* timer = new QTimer(qApp);
  auto waiting = std::make_shared<QElapsedTimer>();
  waiting->start();
  QObject::connect(timer, &QTimer::timeout, [timer, waiting, act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
      if (waiting->elapsed() > 5000) {
        ADD_FAILURE() << "no modal window came up";
        timer->stop();
        timer->deleteLater();
      }
      return;
    }
    timer->stop();
    timer->deleteLater();
    const QPointer<QWidget> window = modal;
    act(*modal);
    if (window && window->isVisible()) window->close();
  });
  timer->start(5);
}

}  // namespace zz::test
