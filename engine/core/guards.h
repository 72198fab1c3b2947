// Scoped settings of the engine's flags: each guard sets its flag for the life
// of a scope and puts back the value it found, on every way out.
#pragma once

#include "engine/core/engine.h"

namespace zirvane {

class FlagGuard {
public:
    FlagGuard(bool& flag, bool value) : flag_(flag), saved_(flag) { flag_ = value; }
    ~FlagGuard() { flag_ = saved_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
    bool saved_;
};

// Recording on or off: previews, undo's replay and the blur passes inside
// direction blur run with it off; a load's replay runs with it on.
class RecordingGuard : public FlagGuard {
public:
    RecordingGuard(Engine& e, bool on) : FlagGuard(e.RecordingEnabled, on) {}
};

// Drawing off: the layer views stay as they are until the guard ends.
class DrawingOff : public FlagGuard {
public:
    explicit DrawingOff(Engine& e) : FlagGuard(e.DrawingEnabled, false) {}
};

// Holds ReplayGuard on while a load or undo replays and lets events run.
class ReplayGuardHeld : public FlagGuard {
public:
    explicit ReplayGuardHeld(Engine& e) : FlagGuard(e.ReplayGuard, true) {}
};

}  // namespace zirvane
