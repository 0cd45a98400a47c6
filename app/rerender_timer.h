// The re-render timer `Timer1`: a periodic 2000 ms timer that is either on or
// off. Switching it on while it is on changes nothing, the running count goes
// on; switching it off and on again starts a fresh count. (A plain QTimer
// restarts its count at every start, which would let a burst of edits put the
// render off for ever.)
//
// It never renders: its owner connects `expired` to the session's
// TimerExpired, and the session switches it (TimerSwitch).
#pragma once

#include <QObject>
#include <QTimer>

#include "session/session.h"

namespace quillmark {

class RerenderTimer : public QObject, public TimerSwitch {
  Q_OBJECT

 public:
  explicit RerenderTimer(QObject* parent = nullptr);

  void Enable();
  void Disable();
  bool IsActive() const;
  // Milliseconds to the next expiry; -1 while off.
  int RemainingTime() const;

  bool IsOn() const override { return IsActive(); }
  void SwitchOn() override { Enable(); }
  void SwitchOff() override { Disable(); }

 signals:
  void expired();

 private:
  QTimer timer_;
};

}  // namespace quillmark
