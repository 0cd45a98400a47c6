#include "app/rerender_timer.h"

namespace quillmark {

RerenderTimer::RerenderTimer(QObject* parent) : QObject(parent) {
  timer_.setInterval(kIntervalMs);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &RerenderTimer::expired);
}

bool RerenderTimer::IsOn() const { return timer_.isActive(); }

void RerenderTimer::SwitchOn() {
  if (!timer_.isActive()) timer_.start();
}

void RerenderTimer::SwitchOff() { timer_.stop(); }

int RerenderTimer::RemainingTime() const { return timer_.remainingTime(); }

}  // namespace quillmark
