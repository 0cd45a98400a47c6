// The re-render timer `Timer1`: the window's TimerSwitch, a periodic 2000 ms
// timer that is either on or off. Switching it on while it is on changes
// nothing, the running count goes on; switching it off and on again starts a
// fresh count. (A plain QTimer restarts its count at every start, which
// would let a burst of edits put the render off for ever.)
//
// It never renders: its owner connects `expired` to the session's
// TimerExpired, and the session switches it.
#pragma once

#include <QObject>
#include <QTimer>

#include "session/session.h"

namespace quillmark {

class RerenderTimer : public QObject, public TimerSwitch {
  Q_OBJECT

 public:
  explicit RerenderTimer(QObject* parent = nullptr);

  bool IsOn() const override;
  // Starts a fresh count when off; the running count goes on when on.
  void SwitchOn() override;
  void SwitchOff() override;
  // Milliseconds left of the running count; -1 while off.
  int RemainingTime() const;

 signals:
  void expired();

 private:
  QTimer timer_;
};

}  // namespace quillmark
